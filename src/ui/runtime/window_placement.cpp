#include "ui/runtime/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <optional>

#include "ui/runtime/x11_window_manager.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vantorcl
{
namespace
{

// A frame the window manager tells, in the X server's pixels, in the device-independent
// pixels the window is placed in: at a scale other than 100 % the two differ.
QMarginsF InPlacementPixels(QMargins onScreen, const QWidget& window)
{
    return QMarginsF(onScreen) / window.devicePixelRatioF();
}

// The frame another window of ours has on screen. Where the window manager has not told a
// frame yet, the frame it drew around a window already mapped is the best guess for the next
// one: the common window managers draw the same frame around every window with a title bar.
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
// manager's answer where it has given one already, else the frame of a window of ours it has
// framed, else what the platform knows (Windows and offscreen know it once the native window
// exists; elsewhere it may be nothing). A frame told later is taken in when it comes.
QMarginsF FrameMargins(QWidget& window)
{
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
    {
        return {};
    }
    RequestFrameExtents(window);
    if (const std::optional<QMargins> extents = FrameExtents(window))
    {
        return InPlacementPixels(*extents, window);
    }
    if (const std::optional<QMargins> extents = FrameOfAnotherWindow(window))
    {
        return InPlacementPixels(*extents, window);
    }
    window.winId();
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                    frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

// Where a window's frame is to stand: centred on `centre`, and, where `area` is given, no
// larger than it.
struct Placement
{
    QPointF centre;
    std::optional<QRect> area;
};

// The largest inside size of a window with a frame of `margins` in `area`.
QSize Room(const QRect& area, QMarginsF margins)
{
    // In whole pixels of the window's: a frame of half a pixel still takes one.
    const QMargins whole(static_cast<int>(std::ceil(margins.left())),
                         static_cast<int>(std::ceil(margins.top())),
                         static_cast<int>(std::ceil(margins.right())),
                         static_cast<int>(std::ceil(margins.bottom())));
    return area.size().shrunkBy(whole);
}

// Gives a resizable window that does not fit in `area` with its frame the largest size that
// does; its controls follow as after any resize.
void FitInside(QWidget& window, QMarginsF margins, const QRect& area)
{
    const QSize fitted = window.size().boundedTo(Room(area, margins));
    if (fitted != window.size() && window.minimumSize() != window.maximumSize())
    {
        window.resize(fitted.expandedTo(window.minimumSize()));
    }
}

// Moves `window` so that its frame, of the size `margins` give it, stands as `placement` says.
void PlaceWithFrame(QWidget& window, QMarginsF margins, const Placement& placement)
{
    if (placement.area)
    {
        FitInside(window, margins, *placement.area);
    }
    QRectF frame(QPointF(0, 0), QSizeF(window.size()).grownBy(margins));
    frame.moveCenter(placement.centre);
    const QPointF corner = frame.topLeft() + QPointF(margins.left(), margins.top());
    QPoint inside = corner.toPoint();
    if (placement.area)
    {
        // A window that fills the area would otherwise stand out of it by a rounded pixel.
        const QRectF area(*placement.area);
        const QRectF placed = frame.translated(QPointF(inside) - corner);
        if (placed.left() < area.left())
        {
            inside.setX(static_cast<int>(std::ceil(corner.x())));
        }
        else if (placed.right() > area.left() + area.width())
        {
            inside.setX(static_cast<int>(std::floor(corner.x())));
        }
        if (placed.top() < area.top())
        {
            inside.setY(static_cast<int>(std::ceil(corner.y())));
        }
        else if (placed.bottom() > area.top() + area.height())
        {
            inside.setY(static_cast<int>(std::floor(corner.y())));
        }
    }
    // move() places a window by its frame where the platform knows the frame already, and by
    // its inside where it does not; either way the inside lands where it should.
    window.move(inside - (window.geometry().topLeft() - window.pos()));
}

// Places the window once more when the window manager tells a frame other than the one it
// was placed with: an answer that came after the window was placed, or the frame it drew on
// mapping. Lives as a child of the window until the window manager has told the frame of
// the window on screen (the window exposed, its frame told), or the window is hidden; a frame
// told later (a state that fills the screen drops it) is no longer the placement's.
class PlacementByTheDrawnFrame final : public QObject
{
public:
    static constexpr QLatin1StringView kName{"vantorcl_placement_by_the_drawn_frame"};

    PlacementByTheDrawnFrame(QWidget& window, QMarginsF assumed, Placement placement)
        : QObject(&window), m_window(window), m_assumed(assumed), m_placement(placement)
    {
        setObjectName(kName);
        OnFrameExtentsChange(*this, window, [this] { Check(); });
        m_window.installEventFilter(this);
        if (QWindow* handle = m_window.windowHandle())
        {
            handle->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window.windowHandle())
        {
            // The frame may have been told before the window was shown.
            Check();
        }
        else if ((event->type() == QEvent::Hide || event->type() == QEvent::WindowStateChange) &&
                 watched == &m_window)
        {
            // A window in another state, or gone, is placed by what comes of that.
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Check()
    {
        const std::optional<QMargins> drawn = FrameExtents(m_window);
        // A frame without a title bar is that of a state that fills the screen, not the one
        // the window is placed with.
        if (!drawn || drawn->top() == 0)
        {
            return;
        }
        const QMarginsF margins = InPlacementPixels(*drawn, m_window);
        if (margins != m_assumed)
        {
            m_assumed = margins;
            PlaceWithFrame(m_window, margins, m_placement);
        }
        const QWindow* handle = m_window.windowHandle();
        if (handle != nullptr && handle->isExposed())
        {
            deleteLater();
        }
    }

    QWidget& m_window;
    QMarginsF m_assumed;
    Placement m_placement;
};

// The centre of the frame of `owner`, which is on screen, as exactly as the X server shows it:
// Qt's geometry is rounded to whole pixels of its own, at 150 % a pixel and a half of the
// screen.
QPointF FrameCentre(const QWidget& owner)
{
    const std::optional<QRect> shown = FrameOnScreen(owner);
    return shown ? InQtPixels(QRectF(*shown).center(), owner)
                 : QRectF(owner.frameGeometry()).center();
}

void PlaceByFrame(QWidget& window, const Placement& placement)
{
    const QMarginsF margins = FrameMargins(window);
    PlaceWithFrame(window, margins, placement);
    if (!window.windowFlags().testFlag(Qt::FramelessWindowHint) &&
        QGuiApplication::platformName() == QLatin1String("xcb"))
    {
        delete window.findChild<QObject*>(PlacementByTheDrawnFrame::kName,
                                          Qt::FindDirectChildrenOnly);
        new PlacementByTheDrawnFrame(window, margins, placement);
    }
}

const QScreen* ScreenOf(QWidget& window)
{
    window.winId();
    return window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
}

// Centred on the area of `screen` that windows may cover, and no larger than it, in the
// pixels the window is placed in: the window manager's work area where it tells one, as the X
// server has it (Qt's own is rounded to whole pixels of its own, and icewm's at 150 % comes
// out as the whole screen, its task bar left in), else Qt's.
Placement OnWorkArea(const QWidget& window, const QScreen& screen)
{
    const std::optional<QRect> onScreen = WorkAreaOnScreen(window);
    if (!onScreen)
    {
        const QRect area = screen.availableGeometry();
        return {QRectF(area).center(), area};
    }
    const QRectF exact(InQtPixels(QPointF(onScreen->topLeft()), window),
                       QSizeF(onScreen->size()) / window.devicePixelRatioF());
    // Whole pixels inside it, so that a window fitted to it stays on it.
    const QRect area(
        QPoint(static_cast<int>(std::ceil(exact.left())), static_cast<int>(std::ceil(exact.top()))),
        QPoint(static_cast<int>(std::floor(exact.left() + exact.width())) - 1,
               static_cast<int>(std::floor(exact.top() + exact.height())) - 1));
    return {exact.center(), area};
}

} // namespace

void CentreOnScreen(QWidget& window)
{
    const QScreen* screen = ScreenOf(window);
    if (screen == nullptr)
    {
        return;
    }
    PlaceByFrame(window, OnWorkArea(window, *screen));
}

void CentreOverOwner(QWidget& window, const QWidget& owner)
{
    PlaceByFrame(window, {FrameCentre(owner), std::nullopt});
}

QSize RoomOnScreen(QWidget& window)
{
    const QScreen* screen = ScreenOf(window);
    if (screen == nullptr)
    {
        return window.size();
    }
    return Room(*OnWorkArea(window, *screen).area, FrameMargins(window));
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
