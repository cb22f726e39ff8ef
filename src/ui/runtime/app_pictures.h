#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <functional>

namespace vantorcl
{

// Where the program's pictures live among its compiled-in resources (drawn by tools/artwork
// into src/ui/runtime/pictures). Every window that shows the icon or the splash picture
// takes its path from here.
QString IconResourcePath();   // ":/vantorcl/icon.png", 32 x 32 pixels, 16 colours
QString SplashResourcePath(); // ":/vantorcl/splash.jpg", 489 x 241 pixels

// The picture at `path` for a screen of `devicePixelRatio`: every pixel enlarged to a block
// of its own colour, never smoothed between neighbours, so that a small picture on a scaled
// screen is as sharp as its pixels allow. In the window's units it keeps the picture's size.
QPixmap SharpPixmap(const QString& path, qreal devicePixelRatio);

// The program's icon: its 32 pixels, and the same enlarged that way to twice and three times
// the size, for scaled screens and window managers that show it larger. The same icon every
// time (KeptIcon).
QIcon AppIcon();

// The icon kept under `name` while the application lives, made by `make` the first time it
// is asked for. Qt keeps what it draws or hands on of an icon in its pixmap cache under the
// key of the icon's pictures, up to the cache's limit of 10 MB: an icon made anew for every
// window opened would fill the cache with copies of the same pictures.
QIcon KeptIcon(const QString& name, const std::function<QIcon()>& make);

} // namespace vantorcl
