#include "ui/runtime/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/runtime/x11_window_manager.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vantorcl
{
namespace
{

// The frame around a window not shown yet: the X11 window manager's answer where it gives
// one, else what the platform knows (Windows and offscreen know it once the native window
// exists; elsewhere it may be nothing).
QMargins FrameMargins(QWidget& window)
{
    if (const std::optional<QMargins> extents = RequestFrameExtents(window))
    {
        return *extents;
    }
    window.winId();
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                    frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

// Moves `window` so that its frame is centred on `centre`.
void CentreFrameOn(QWidget& window, QPoint centre)
{
    const QMargins margins = FrameMargins(window);
    QRect frame(QPoint(0, 0), window.size().grownBy(margins));
    frame.moveCenter(centre);
    const QPoint inside = frame.topLeft() + QPoint(margins.left(), margins.top());
    // move() places a window by its frame where the platform knows the frame already, and by
    // its inside where it does not; either way the inside lands where it should.
    window.move(inside - (window.geometry().topLeft() - window.pos()));
}

} // namespace

void CentreOnScreen(QWidget& window)
{
    window.winId();
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
    {
        return;
    }
    CentreFrameOn(window, screen->availableGeometry().center());
}

void CentreOverOwner(QWidget& window, const QWidget& owner)
{
    CentreFrameOn(window, owner.frameGeometry().center());
}

void GiveOwnTaskBarButton(QWidget& window)
{
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HWND>(window.winId());
    const LONG_PTR style = GetWindowLongPtrW(handle, GWL_EXSTYLE);
    SetWindowLongPtrW(handle, GWL_EXSTYLE, style | WS_EX_APPWINDOW);
#else
    (void)window;
#endif
}

} // namespace vantorcl
