#pragma once

#include <QSize>

class QWidget;

namespace vantorcl
{

// Places a window that is about to be shown so that its frame (title bar and borders
// included, where the window manager tells them before the window appears) is centred on
// the available area of the screen it will open on (task bars left out), or on the primary
// screen when it has none yet. A resizable window too large for that area is made to fit it
// first, so that the screen shows all of it. Where the window manager tells the frame only
// later, the window is placed again when it does.
void CentreOnScreen(QWidget& window);

// The same, centred over the frame of `owner`, which is on screen.
void CentreOverOwner(QWidget& window, const QWidget& owner);

// The largest inside size `window` can have with its frame (as CentreOnScreen reckons it) on
// the available area of its screen, or of the primary screen when it has none yet.
QSize RoomOnScreen(QWidget& window);

// Gives an owned window a task-bar button of its own. On Windows an owned window has none
// unless it asks for one; on X11 and macOS a window of the normal (not dialog) type is
// listed already, so there is nothing more to do.
void GiveOwnTaskBarButton(QWidget& window);

} // namespace vantorcl
