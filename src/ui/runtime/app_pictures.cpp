#include "ui/runtime/app_pictures.h"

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

} // namespace vantorcl
