#pragma once

#include <optional>

#include <QMargins>

class QWidget;

namespace vantorcl
{

// What the X11 window manager can tell or be told about a top-level window before it is
// mapped. Each call does nothing, or gives nothing, where the program does not run on an
// X11 display with a window manager that supports it.

// The frame the window manager will draw around `window` (borders and title bar), asked for
// before the window is shown so that it can be placed by its whole frame from its first
// appearance. Creates the native window if it does not exist yet.
std::optional<QMargins> RequestFrameExtents(QWidget& window);

// The frame the window manager drew around `window` once it has mapped it, as it tells it
// (_NET_FRAME_EXTENTS); nothing while it has not told it yet.
std::optional<QMargins> FrameExtents(const QWidget& window);

// Asks task bars to give `window` no button of its own: Qt has no flag for it, and an owned
// window of the dialog type is listed by some desktops. Call it before the window is first
// shown.
void LeaveOutOfTaskBars(QWidget& window);

} // namespace vantorcl
