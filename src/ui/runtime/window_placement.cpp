#include "ui/runtime/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vantorcl
{

void CentreOnScreen(QWidget& window)
{
    // With its native window made, the platform can tell the frame's size where it knows it
    // before the window is shown (Windows, offscreen); on X11 the frame is left out.
    window.winId();
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
    {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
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
