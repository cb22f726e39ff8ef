#include "tools/artwork/desktop_icons.h"

#include <QColor>
#include <QString>

namespace vantorcl::artwork
{

const QList<int>& DesktopIconSizes()
{
    static const QList<int> sizes = {16, 22, 24, 48, 64, 128, 256};
    return sizes;
}

QImage ScaleIcon(const QImage& icon, int size)
{
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    const int base = argb.width();
    const int blocks = (size + base - 1) / base;
    QImage blocky =
        argb.scaled(base * blocks, base * blocks, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (blocky.width() == size)
    {
        return blocky;
    }
    return blocky.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray IconSvg(const QImage& icon)
{
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                       "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
            .arg(argb.width())
            .arg(argb.height());
    for (int y = 0; y < argb.height(); ++y)
    {
        int x = 0;
        while (x < argb.width())
        {
            const QRgb colour = argb.pixel(x, y);
            int end = x + 1;
            while (end < argb.width() && argb.pixel(end, y) == colour)
            {
                ++end;
            }
            if (qAlpha(colour) != 0)
            {
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" "
                                      "fill=\"%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(QColor(colour).name());
            }
            x = end;
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace vantorcl::artwork
