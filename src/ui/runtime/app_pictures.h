#pragma once

#include <QString>

namespace vantorcl
{

// Where the program's pictures live among its compiled-in resources (drawn by tools/artwork
// into src/ui/runtime/pictures). Every window that shows the icon or the splash picture
// takes its path from here.
QString IconResourcePath();   // ":/vantorcl/icon.png", 32 x 32 pixels, 16 colours
QString SplashResourcePath(); // ":/vantorcl/splash.jpg", 489 x 241 pixels

} // namespace vantorcl
