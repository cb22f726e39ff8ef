/*
 * Paints the start-up picture in layers, back to front: background, controller, icon, title,
 * notice. The helpers share one painter, and the pen, brush and font one leaves behind stay in
 * force for the next, so each sets what it needs. Only the controller moves the origin, and it
 * saves and restores the painter around that.
 */
#include "tools/artwork/splash_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

namespace vantorcl::artwork
{
namespace
{

constexpr int kWidth = 489;
constexpr int kHeight = 241;
// The part the window shows.
constexpr int kShownWidth = 486;

QFont Font(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void DrawBackground(QPainter& p)
{
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0.0, QColor(22, 28, 70));
    sky.setColorAt(0.55, QColor(30, 70, 120));
    sky.setColorAt(1.0, QColor(24, 120, 140));
    p.fillRect(0, 0, kWidth, kHeight, sky);

    // Past its radius of 190 the glow stays at alpha 0, so filling the whole picture leaves the
    // far parts unchanged.
    QRadialGradient glow(QPointF(150, 70), 190);
    glow.setColorAt(0.0, QColor(120, 170, 255, 70));
    glow.setColorAt(1.0, QColor(120, 170, 255, 0));
    p.fillRect(0, 0, kWidth, kHeight, glow);

    // A faint grid, like the lines of a list.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int y = 12; y < kHeight; y += 16)
    {
        p.drawLine(0, y, kWidth, y);
    }
}

void DrawIcon(QPainter& p, const QImage& icon)
{
    // Three times its size, pixel for pixel, with a soft shadow behind it.
    const QRect place(28, 26, 96, 96);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(place.translated(5, 6), 14, 14);
    // Without smoothing each icon pixel becomes a 3 x 3 block (96 / 32). An icon of another size
    // would be stretched to the same square.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(place, icon.convertToFormat(QImage::Format_ARGB32));
}

void DrawTitle(QPainter& p)
{
    const QString title = QStringLiteral("VantorCL");
    p.setFont(Font(50, QFont::Bold));
    // The shadow goes first, 3 pixels right and down, so the white text covers it. The points give
    // the baseline, not the top.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QPoint(145, 83), title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QPoint(142, 80), title);

    p.setFont(Font(17, QFont::Normal));
    p.setPen(QColor(150, 222, 236));
    p.drawText(QPoint(145, 106), QStringLiteral("Vantor Compatibility List"));

    p.setFont(Font(12, QFont::Normal));
    p.setPen(QColor(210, 220, 240));
    p.drawText(QPoint(146, 126), QStringLiteral("Version 1.1.54"));
}

// A game controller of our own design, in thin light strokes: a body with two grips, a
// cross pad, four buttons and two small keys.
void DrawController(QPainter& p)
{
    p.save();
    // The body's control points reach x = 164 and y = 76, so it stays within 482 and 204, clear of
    // the hidden columns and of the notice band at 208.
    p.translate(318, 128);
    p.setPen(QPen(QColor(230, 240, 255, 170), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255, 18));

    QPainterPath body;
    // The outline is mirrored about x = 77: 36 pairs with 118, and -10 with 164. Change both
    // halves together.
    body.moveTo(36, 6);
    body.lineTo(118, 6);
    body.cubicTo(146, 6, 156, 22, 160, 46);
    body.cubicTo(164, 70, 156, 76, 146, 76);
    body.cubicTo(134, 76, 128, 58, 116, 54);
    body.lineTo(38, 54);
    body.cubicTo(26, 58, 20, 76, 8, 76);
    body.cubicTo(-2, 76, -10, 70, -6, 46);
    body.cubicTo(-2, 22, 8, 6, 36, 6);
    body.closeSubpath();
    p.drawPath(body);

    p.setBrush(Qt::NoBrush);
    QPainterPath pad;
    pad.addRect(26, 22, 8, 24);
    pad.addRect(18, 30, 24, 8);
    // Merging the two bars removes the edges that would cross the middle of the pad.
    p.drawPath(pad.simplified());

    const QPointF buttons[] = {{124, 22}, {136, 34}, {112, 34}, {124, 46}};
    for (const QPointF& centre : buttons)
    {
        p.drawEllipse(centre, 5, 5);
    }
    p.drawRoundedRect(QRectF(62, 34, 12, 5), 2.5, 2.5);
    p.drawRoundedRect(QRectF(82, 34, 12, 5), 2.5, 2.5);
    p.restore();
}

void DrawNotice(QPainter& p)
{
    // The text is centred on the shown 486 pixels, at x = 243, while the fill runs on to the full
    // width.
    const QRect band(0, 208, kShownWidth, kHeight - 208);
    p.fillRect(QRect(0, 208, kWidth, kHeight - 208), QColor(8, 12, 30, 150));
    p.setPen(QColor(255, 255, 255, 40));
    p.drawLine(0, 208, kWidth, 208);
    p.setFont(Font(12, QFont::Normal));
    p.setPen(QColor(236, 240, 250));
    p.drawText(band, Qt::AlignCenter,
               QStringLiteral("VantorCL Public Version \u2014 free to copy and share, "
                              "not for sale"));
}

} // namespace

QImage DrawSplash(const QImage& icon)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // A new QImage holds undefined pixels, so this opaque fill must run first.
    DrawBackground(p);
    DrawController(p);
    DrawIcon(p, icon);
    DrawTitle(p);
    DrawNotice(p);
    return picture;
}

} // namespace vantorcl::artwork
