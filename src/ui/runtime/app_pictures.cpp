#include "ui/runtime/app_pictures.h"

#include <cmath>

#include <QCoreApplication>
#include <QImage>

namespace vantorcl
{

QString IconResourcePath()
{
    return QStringLiteral(":/vantorcl/icon.png");
}

QString SplashResourcePath()
{
    return QStringLiteral(":/vantorcl/splash.jpg");
}

namespace
{

QImage Enlarged(const QImage& picture, qreal factor)
{
    const QSize size(static_cast<int>(std::lround(picture.width() * factor)),
                     static_cast<int>(std::lround(picture.height() * factor)));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QPixmap SharpPixmap(const QString& path, qreal devicePixelRatio)
{
    const QImage picture(path);
    if (picture.isNull() || devicePixelRatio <= 1)
    {
        return QPixmap::fromImage(picture);
    }
    QPixmap sharp = QPixmap::fromImage(Enlarged(picture, devicePixelRatio));
    sharp.setDevicePixelRatio(devicePixelRatio);
    return sharp;
}

QIcon AppIcon()
{
    // Every window given the icon hands its pictures to the display server, and Qt keeps each
    // picture it hands on in its pixmap cache under the key of the picture it came from, up to
    // the cache's limit of 10 MB: new pictures for every box opened would fill it with copies.
    static QIcon icon;
    if (icon.isNull())
    {
        const QImage picture(IconResourcePath());
        for (const int factor : {1, 2, 3})
        {
            icon.addPixmap(QPixmap::fromImage(Enlarged(picture, factor)));
        }
        // Pictures outlive no application.
        qAddPostRoutine([] { icon = QIcon(); });
    }
    return icon;
}

} // namespace vantorcl
