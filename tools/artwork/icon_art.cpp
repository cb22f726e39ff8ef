#include "tools/artwork/icon_art.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QRect>

namespace vantorcl::artwork
{
namespace
{

// The sixteen colours, in palette order.
enum Ink
{
    Clear,
    Outline,
    BodyDark,
    Body,
    BodyLight,
    Label,
    LabelShade,
    Green,
    GreenDark,
    Yellow,
    Red,
    White,
    RedDark,
    Orange,
    Teal,
    Text,
    InkCount
};

const QList<QRgb>& Palette()
{
    static const QList<QRgb> palette = {
        qRgba(0, 0, 0, 0),   qRgb(20, 20, 30),    qRgb(40, 48, 92),    qRgb(62, 74, 132),
        qRgb(104, 118, 186), qRgb(246, 240, 222), qRgb(206, 196, 166), qRgb(52, 178, 74),
        qRgb(28, 120, 50),   qRgb(244, 198, 52),  qRgb(220, 68, 50),   qRgb(255, 255, 255),
        qRgb(140, 30, 26),   qRgb(236, 138, 42),  qRgb(86, 194, 214),  qRgb(58, 58, 68)};
    static_assert(InkCount == 16);
    return palette;
}

// Paints whole pixels only: no smoothing, so every pixel keeps a palette colour.
class PixelPen final
{
public:
    explicit PixelPen(QImage& image) : m_painter(&image)
    {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    }

    void Fill(int x, int y, int w, int h, Ink ink)
    {
        m_painter.fillRect(QRect(x, y, w, h), QColor::fromRgba(Palette()[ink]));
    }
    void Dot(int x, int y, Ink ink) { Fill(x, y, 1, 1, ink); }
    void Row(int x, int y, int w, Ink ink) { Fill(x, y, w, 1, ink); }
    void Column(int x, int y, int h, Ink ink) { Fill(x, y, 1, h, ink); }

private:
    QPainter m_painter;
};

void DrawCartridge(PixelPen& pen)
{
    // Body from x 4 to 27 and y 2 to 29, its top right corner cut off at 45 degrees.
    pen.Fill(4, 2, 24, 28, Outline);
    pen.Fill(5, 3, 22, 26, Body);
    for (int i = 0; i < 4; ++i)
    {
        pen.Row(27 - (3 - i), 2 + i, 4 - i, Clear);
        pen.Dot(27 - (3 - i) - 1, 2 + i, Outline);
    }
    pen.Row(5, 3, 18, BodyLight);
    pen.Column(5, 3, 26, BodyLight);
    pen.Row(5, 28, 22, BodyDark);
    pen.Column(26, 7, 22, BodyDark);
    for (int i = 0; i < 4; ++i)
    {
        pen.Dot(23 + i, 3 + i, BodyDark);
    }

    // Grip grooves along the top edge.
    for (int x = 8; x <= 20; x += 3)
    {
        pen.Column(x, 4, 2, BodyDark);
    }

    // The label: a small list with a teal heading and three rows of level bars.
    pen.Fill(7, 7, 18, 15, Outline);
    pen.Fill(8, 8, 16, 13, Label);
    pen.Row(8, 20, 16, LabelShade);
    pen.Column(23, 8, 13, LabelShade);
    pen.Fill(8, 8, 15, 2, Teal);
    struct Bar
    {
        int length;
        Ink ink;
        Ink shade;
    };
    const Bar bars[] = {{10, Green, GreenDark}, {7, Yellow, Orange}, {4, Red, RedDark}};
    int y = 11;
    for (const Bar& bar : bars)
    {
        pen.Fill(9, y, 2, 2, Text);
        pen.Row(12, y, bar.length, bar.ink);
        pen.Row(12, y + 1, bar.length, bar.shade);
        y += 3;
    }

    // Ridges below the label, then the connector's contacts along the bottom edge.
    for (const int ridge : {23, 25})
    {
        pen.Row(9, ridge, 14, BodyDark);
        pen.Row(9, ridge + 1, 14, BodyLight);
    }
    pen.Fill(8, 27, 16, 2, Outline);
    for (int x = 9; x < 23; x += 2)
    {
        pen.Dot(x, 28, Yellow);
    }
    pen.Dot(6, 5, White);
}

} // namespace

QImage DrawIcon()
{
    QImage canvas(32, 32, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        PixelPen pen(canvas);
        DrawCartridge(pen);
    }
    // Every pixel holds a palette colour, so the conversion maps each one exactly.
    return canvas.convertToFormat(QImage::Format_Indexed8, Palette(),
                                  Qt::ThresholdDither | Qt::AvoidDither);
}

} // namespace vantorcl::artwork
