#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace vantorcl::testing
{

// What the X server and the window manager say about our windows, read with the desktop's
// own tools (xwininfo, xprop, xdotool), so that the tests see what a user would see rather
// than what Qt believes.

// How long a test waits for a state that a working desktop reaches (a window framed, a key
// taken, a frame drawn): seconds on a loaded machine, so that only a fault reaches it.
inline constexpr int kDesktopDeadlineMs = 30000;

// The standard output of one of the desktop's tools, or an empty text if it failed.
QString RunTool(const QString& program, const QStringList& arguments);

// Waits until the window manager has mapped `window` in a frame of its own: the window is
// viewable and its frame extents are set. Keeps the event loop running meanwhile.
bool WaitUntilFramed(const QWidget& window);

// The frame the window manager drew around `window`, title bar and borders included, in
// root window coordinates.
QRect FrameOnScreen(const QWidget& window);

// The area of the screen that windows may cover (_NET_WORKAREA, task bars left out), in the X
// server's pixels, as the window manager tells it; the whole root window where it tells none.
QRect WorkAreaOnScreen();

// Where `widget`, a control of a window on screen, lies in the X server's pixels: the window's
// inside where the X server shows it, and the control's place in it at the window's scale.
QRect ControlOnScreen(const QWidget& widget);

// The actions the window manager offers on `window` (_NET_WM_ALLOWED_ACTIONS), without
// their "_NET_WM_ACTION_" prefix: "MOVE", "MINIMIZE", "CLOSE", ...
QStringList AllowedActions(const QWidget& window);

// The name of the window manager the test runs under, as tests/desktop/with-desktop.sh
// names it: "openbox", "mutter", "kwin", "xfwm4", "metacity" or "icewm".
QString WindowManagerName();

// Whether the window manager names `feature` ("_NET_REQUEST_FRAME_EXTENTS", ...) among those
// it supports.
bool WindowManagerSupports(const QString& feature);

// Waits until the X server shows `window` (with or without a frame).
bool WaitUntilViewable(const QWidget& window);

// The frame extents the window manager set on `window` (left, top, right, bottom), if any.
std::optional<QMargins> FrameExtents(const QWidget& window);

// Whether the window manager stacks `upper` above `lower` (_NET_CLIENT_LIST_STACKING).
bool StackedAbove(const QWidget& upper, const QWidget& lower);

// Whether a task bar would give `window` a button: the window manager manages it
// (_NET_CLIENT_LIST), it is a normal window or a dialog (task bars leave out splash screens)
// and the window manager has not asked task bars to leave it out (_NET_WM_STATE_SKIP_TASKBAR).
bool ListedForTaskBars(const QWidget& window);

// Waits until the window manager has made `window` the active one, as Qt also sees it. A
// window manager that keeps the focus from a window it maps while the machine is busy (focus
// stealing prevention) is asked to activate it, as a click on it would.
bool WaitUntilActive(const QWidget& window);

// Waits for the window manager to have made `window` the active one, as Qt also sees it,
// asking nothing of it.
bool WaitUntilActiveWithoutAsking(const QWidget& window);

// Whether the X server shows `window` at all (mapped and viewable).
bool ViewableOnScreen(const QWidget& window);

// Whether the window manager has set `state` ("ABOVE", "HIDDEN", ...) in the window's
// _NET_WM_STATE.
bool HasState(const QWidget& window, const QString& state);

// Returns once the window manager has handled every request made so far about `window`
// (and about any other window) and Qt has taken in what came of them. For geometry or state
// that should not change any more.
void Settle(const QWidget& window);

// The pixels the X server holds for `area` of `window` (in the window's own coordinates),
// read from the window itself: a compositing window manager (mutter) leaves the root
// window's out of date, and Qt's own screen grab misses the window by its frame there.
QImage ShownPixels(const QWidget& window, const QRect& area);

// Moves the pointer through the X server, as a mouse would, to `at` in `widget`, and returns
// once the program has seen it there: the X server has the pointer there and Qt has taken the
// widget to be under it.
bool MovePointerTo(const QWidget& widget, QPoint at);

} // namespace vantorcl::testing
