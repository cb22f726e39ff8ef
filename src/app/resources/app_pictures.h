#pragma once

#include <QString>

namespace vantorcl
{

// Where the program's pictures live among its compiled-in resources (the library
// vantorcl_ui_resources). Windows that show the icon or the splash picture link it.
QString IconResourcePath();   // ":/vantorcl/icon.png", 32 x 32 pixels, 16 colours
QString SplashResourcePath(); // ":/vantorcl/splash.jpg", 489 x 241 pixels

} // namespace vantorcl
