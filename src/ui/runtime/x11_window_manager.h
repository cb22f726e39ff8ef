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

// Asks the window manager to offer neither minimise nor maximise on a fixed window that is
// shown modal. Motif hints are not enough: some window managers (openbox) keep minimise on
// every normal, dialog and utility window whatever the hints say, and minimising a modal
// window there hides its owner with it. The toolbar type is the one they offer neither on;
// the dialog and normal types follow it for window managers that do not know it. Call it
// before the window is first shown.
void AskForNoMinimise(QWidget& window);

} // namespace vantorcl
