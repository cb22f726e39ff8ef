#pragma once

class QWidget;

namespace vantorcl
{

// Moves a window that is about to be shown to the middle of the screen it will open on
// (the available area, task bars left out).
void CentreOnScreen(QWidget& window);

// Gives an owned window a task-bar button of its own. On Windows an owned window has none
// unless it asks for one; on X11 and macOS a window of the normal (not dialog) type is
// listed already, so there is nothing more to do.
void GiveOwnTaskBarButton(QWidget& window);

} // namespace vantorcl
