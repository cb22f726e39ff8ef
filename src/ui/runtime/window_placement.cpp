#include "ui/runtime/window_placement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "ui/runtime/x11_window_manager.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vantorcl
{
namespace
{

// The frame another window of ours has on screen. Where the window manager does not tell a
// frame before mapping, the frame it drew around a window already mapped is the best guess
// for the next one: the common window managers draw the same frame around every window with
// a title bar.
std::optional<QMargins> FrameOfAnotherWindow(const QWidget& window)
{
    for (const QWidget* other : QApplication::topLevelWidgets())
    {
        if (other == &window || !other->isVisible() ||
            other->windowFlags().testFlag(Qt::FramelessWindowHint))
        {
            continue;
        }
        if (std::optional<QMargins> extents = FrameExtents(*other))
        {
            return extents;
        }
    }
    return std::nullopt;
}

// The frame around a window not shown yet: none for a frameless one; the X11 window
// manager's answer where it gives one, else the frame of a window of ours it has framed
// already, else what the platform knows (Windows and offscreen know it once the native
// window exists; elsewhere it may be nothing).
QMargins FrameMargins(QWidget& window)
{
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
    {
        return {};
    }
    if (const std::optional<QMargins> extents = RequestFrameExtents(window))
    {
        return *extents;
    }
    if (const std::optional<QMargins> extents = FrameOfAnotherWindow(window))
    {
        return *extents;
    }
    window.winId();
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                    frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

// Moves `window` so that its frame, of the size `margins` give it, is centred on `centre`.
void PlaceInside(QWidget& window, QMargins margins, QPoint centre)
{
    QRect frame(QPoint(0, 0), window.size().grownBy(margins));
    frame.moveCenter(centre);
    const QPoint inside = frame.topLeft() + QPoint(margins.left(), margins.top());
    // move() places a window by its frame where the platform knows the frame already, and by
    // its inside where it does not; either way the inside lands where it should.
    window.move(inside - (window.geometry().topLeft() - window.pos()));
}

// Places the window once more when the frame the window manager gives it on mapping is not
// the one it was centred with (a frame it did not tell before, or told otherwise). Lives as
// a child of the window for a few seconds after the window is placed.
class PlacementByTheDrawnFrame final : public QObject
{
public:
    static constexpr QLatin1StringView kName{"vantorcl_placement_by_the_drawn_frame"};

    PlacementByTheDrawnFrame(QWidget& window, QMargins assumed, QPoint centre)
        : QObject(&window), m_window(window), m_assumed(assumed), m_centre(centre)
    {
        setObjectName(kName);
        auto* timer = new QTimer(this);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, &PlacementByTheDrawnFrame::Check);
        timer->start();
        m_started.start();
    }

private:
    void Check()
    {
        constexpr qint64 kGiveUpAfterMs = 5000;
        if (m_started.elapsed() > kGiveUpAfterMs)
        {
            deleteLater();
            return;
        }
        const std::optional<QMargins> drawn = FrameExtents(m_window);
        if (!drawn)
        {
            return;
        }
        if (*drawn != m_assumed)
        {
            PlaceInside(m_window, *drawn, m_centre);
        }
        deleteLater();
    }

    QWidget& m_window;
    QMargins m_assumed;
    QPoint m_centre;
    QElapsedTimer m_started;
};

// Moves `window` so that its frame is centred on `centre`.
void CentreFrameOn(QWidget& window, QPoint centre)
{
    const QMargins margins = FrameMargins(window);
    PlaceInside(window, margins, centre);
    if (!window.windowFlags().testFlag(Qt::FramelessWindowHint) &&
        QGuiApplication::platformName() == QLatin1String("xcb"))
    {
        delete window.findChild<QObject*>(PlacementByTheDrawnFrame::kName,
                                          Qt::FindDirectChildrenOnly);
        new PlacementByTheDrawnFrame(window, margins, centre);
    }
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
