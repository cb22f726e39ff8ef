#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace vantorcl::testing
{

// What the X server and the window manager say about our windows, read with the desktop's
// own tools (xwininfo, xprop, xdotool), so that the tests see what a user would see rather
// than what Qt believes.

// The standard output of one of the desktop's tools, or an empty text if it failed.
QString RunTool(const QString& program, const QStringList& arguments);

// Waits until the window manager has mapped `window` in a frame of its own: the window is
// viewable and its frame extents are set. Keeps the event loop running meanwhile.
bool WaitUntilFramed(const QWidget& window);

// The frame the window manager drew around `window`, title bar and borders included, in
// root window coordinates.
QRect FrameOnScreen(const QWidget& window);

// The actions the window manager offers on `window` (_NET_WM_ALLOWED_ACTIONS), without
// their "_NET_WM_ACTION_" prefix: "MOVE", "MINIMIZE", "CLOSE", ...
QStringList AllowedActions(const QWidget& window);

// Whether the X server shows `window` at all (mapped and viewable).
bool ViewableOnScreen(const QWidget& window);

// Whether the window manager has set `state` ("ABOVE", "HIDDEN", ...) in the window's
// _NET_WM_STATE.
bool HasState(const QWidget& window, const QString& state);

// Returns once the window manager has handled every request made so far about `window`
// (and about any other window) and Qt has taken in what came of them. For geometry or state
// that should not change any more.
void Settle(const QWidget& window);

// Moves the pointer through the X server, as a mouse would, to `at` in `widget`, and returns
// once the program has seen it there.
bool MovePointerTo(const QWidget& widget, QPoint at);

} // namespace vantorcl::testing
