#pragma once

#include <functional>
#include <optional>

#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QSize>

class QObject;
class QWidget;

namespace vantorcl
{

// What the X11 window manager can tell or be told about a top-level window before it is
// mapped. Each call does nothing, or gives nothing, where the program does not run on an
// X11 display with a window manager that supports it. Sizes are in the X server's pixels,
// which are Qt's device-independent pixels times the scale of the screen.

// Asks the window manager for the frame it will draw around `window` (borders and title bar)
// before the window is shown, so that it can be placed by its whole frame from its first
// appearance. The answer comes later, as a change of the frame extents. Creates the native
// window if it does not exist yet.
void RequestFrameExtents(QWidget& window);

// The frame the window manager set for `window` (_NET_FRAME_EXTENTS), as an answer to the
// request or once it mapped the window; nothing while it has not told it yet.
std::optional<QMargins> FrameExtents(const QWidget& window);

// Where the window manager shows the frame of `window`, title bar and borders included, from
// the screen's top left corner; nothing while it has not framed the window.
std::optional<QRect> FrameOnScreen(const QWidget& window);

// A point in the X server's pixels in Qt's device-independent pixels of `window`'s screen: Qt
// keeps the screen's top left corner where it is and scales from there.
QPointF InQtPixels(QPointF onScreen, const QWidget& window);

// Calls `changed` each time the window manager sets the frame extents of `window`, for as long
// as `context` lives. The event loop delivers the change; nothing waits for it.
void OnFrameExtentsChange(QObject& context, const QWidget& window, std::function<void()> changed);

// Calls `changed` each time the X server reports a change the window manager made to `window`:
// its frame extents, its state (_NET_WM_STATE) or its place and size (a ConfigureNotify of the
// window, which the manager also sends when it moves the frame alone), for as long as
// `context` lives. Called once Qt has taken the event in, so that Qt's view of the window is
// as new as the X server's.
void OnWindowManagerChange(QObject& context, const QWidget& window, std::function<void()> changed);

// Whether the window manager has `window` fill the screen, or a side of it: fullscreen or
// maximised in either direction, as its _NET_WM_STATE says.
bool FillsTheScreen(const QWidget& window);

// Asks the window manager to take `window` out of every state that fills the screen, the way
// EWMH asks a client to change a mapped window's state: a _NET_WM_STATE message to the root
// window, which the manager answers by changing the property.
void AskToLeaveFillingStates(const QWidget& window);

// The size of `window`'s inside as the X server shows it, in its pixels; nothing while the
// window has no native window.
std::optional<QSize> SizeOnScreen(const QWidget& window);

// Asks the window manager for `window`'s inside at `size`, in the X server's pixels, whatever
// size Qt believes the window has.
void AskForSizeOnScreen(const QWidget& window, QSize size);

// The work area of the window manager's current desktop (_NET_WORKAREA: the screen less its
// task bars and panels) on `window`'s screen, in the X server's pixels; nothing where the
// manager tells none.
std::optional<QRect> WorkAreaOnScreen(const QWidget& window);

// Asks task bars to give `window` no button of its own: Qt has no flag for it, and an owned
// window of the dialog type is listed by some desktops. Call it before the window is first
// shown.
void LeaveOutOfTaskBars(QWidget& window);

// Asks the window manager to draw no frame around `window` (the Motif hints' decorations):
// Qt's X11 window sets that hint for a frameless window of every type but the splash screen,
// which it leaves to the window type, and weston's X window manager (XWayland) frames a window
// of the splash type with a title bar and buttons all the same. Call it before the window is
// first shown; Qt sets the hints again only when the window's flags change.
void AskForNoDecoration(QWidget& window);

} // namespace vantorcl
