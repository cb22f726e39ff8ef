#include "ui/runtime/app_pictures.h"

#include <cmath>
#include <map>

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

// Each side is rounded by itself: 489 x 241 at a factor of 1.5 becomes 734 x 362.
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
    // A picture that fails to load comes back as a null pixmap, unscaled.
    if (picture.isNull() || devicePixelRatio <= 1)
    {
        return QPixmap::fromImage(picture);
    }
    QPixmap sharp = QPixmap::fromImage(Enlarged(picture, devicePixelRatio));
    // Without this ratio, a 32-pixel picture enlarged to 64 would also take up 64 units in the
    // window.
    sharp.setDevicePixelRatio(devicePixelRatio);
    return sharp;
}

QIcon KeptIcon(const QString& name, const std::function<QIcon()>& make)
{
    static std::map<QString, QIcon>* kept = nullptr;
    if (kept == nullptr)
    {
        kept = new std::map<QString, QIcon>;
        // Pictures outlive no application.
        qAddPostRoutine(
            []
            {
                delete kept;
                kept = nullptr;
            });
    }
    const auto found = kept->find(name);
    if (found != kept->end())
    {
        return found->second;
    }
    return kept->emplace(name, make()).first->second;
}

QIcon AppIcon()
{
    return KeptIcon(QStringLiteral("vantorcl"),
                    []
                    {
                        const QImage picture(IconResourcePath());
                        QIcon icon;
                        for (const int factor : {1, 2, 3})
                        {
                            icon.addPixmap(QPixmap::fromImage(Enlarged(picture, factor)));
                        }
                        return icon;
                    });
}

} // namespace vantorcl
