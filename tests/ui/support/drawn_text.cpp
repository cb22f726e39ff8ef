/*
 * Finds out what text a widget really paints by rendering it onto a paint device that keeps text
 * and drops all other drawing. DrawnPieces renders the widget, whose painters reach
 * RecordingEngine through RecordingDevice; each text item is stored with its font and position.
 * DrawnText then joins the pieces, with a line break where the baseline changes. Both need a
 * running QGuiApplication, because the device takes its resolution from the primary screen.
 */
#include "tests/ui/support/drawn_text.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QScreen>
#include <QWidget>

namespace vantorcl::testing
{
namespace
{

// Keeps the text items painted on it and draws nothing else.
class RecordingEngine final : public QPaintEngine
{
public:
    // Claiming every feature makes QPainter hand its drawing straight to this engine instead of
    // emulating what an engine lacks, which could turn text into other shapes.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    // The position comes in the painter's own coordinates. The current transform takes it to the
    // device's, so pieces painted by different children can be compared with one another.
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        pieces.push_back({item.text(), item.font(), state->transform().map(at)});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnPiece> pieces;
};

// A device of a widget's size, with the screen's resolution so that fonts lay out as on it.
class RecordingDevice final : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size) : m_size(size) {}
    ~RecordingDevice() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<DrawnPiece>& Pieces() { return m_engine.pieces; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int dpiX = qRound(screen->logicalDotsPerInchX());
        const int dpiY = qRound(screen->logicalDotsPerInchY());
        switch (metric)
        {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // There are 25.4 mm to an inch, written as 254 / 10 to stay in whole numbers: 960
            // pixels at 96 dpi give 960 * 254 / 960 = 254 mm.
            return m_size.width() * 254 / (10 * dpiX);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * dpiY);
        case PdmNumColors:
            // The largest 32-bit int, since the number of colours at a depth of 32 does not fit in
            // one.
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return dpiY;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt asks for this ratio multiplied by a fixed factor, so the bare factor again means
            // a ratio of 1.
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const yet has to return an engine that can be changed. It
    // is one engine for the whole rendering, so the pieces of all the children gather in one list.
    mutable RecordingEngine m_engine;
};

} // namespace

std::vector<DrawnPiece> DrawnPieces(QWidget& widget)
{
    RecordingDevice device(widget.size());
    widget.render(&device);
    // Pieces() returns a reference into the local device, so without the move the whole list would
    // be copied before the device goes.
    return std::move(device.Pieces());
}

QString DrawnText(QWidget& widget)
{
    QString text;
    const DrawnPiece* last = nullptr;
    // The loop keeps the returned vector alive until it ends, which is what lets `last` point into
    // it.
    for (const DrawnPiece& piece : DrawnPieces(widget))
    {
        // Only the height counts: "a" and "b" at y 12 and "c" at y 28 give "ab", a line break,
        // then "c".
        if (last != nullptr && piece.at.y() != last->at.y())
        {
            text += QLatin1Char('\n');
        }
        text += piece.text;
        last = &piece;
    }
    return text;
}

} // namespace vantorcl::testing
