#include "ui/runtime/fixed_size.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <optional>

#include "ui/runtime/x11_window_manager.h"

namespace vantorcl
{
namespace
{

// How often the window is asked again for its size, or put back in its place, while the
// window manager answers with another: a manager that keeps to its own answer is left to it
// rather than asked for ever.
constexpr int kAsksAtMost = 3;

// The step, in device pixels, in which Qt asks the window manager to resize a window on a
// screen of `ratio`: none at 100 %, else one of its pixels rounded.
int ResizeStep(double ratio)
{
    return ratio == 1.0 ? 1 : std::max(1, static_cast<int>(std::lround(ratio)));
}

// The device pixels of `length` of Qt's pixels, rounded as Qt rounds a size.
int DevicePixels(int length, double ratio)
{
    return static_cast<int>(std::lround(length * ratio));
}

int ReachableLength(int designed, double ratio)
{
    const int step = ResizeStep(ratio);
    // The lengths next to it cover every remainder of the step.
    for (int off = 0; off <= 2 * step; ++off)
    {
        for (const int length : {designed - off, designed + off})
        {
            if (length > 0 && DevicePixels(length, ratio) % step == 0)
            {
                return length;
            }
        }
    }
    return designed;
}

class FixedSizeGuard final : public QObject
{
public:
    explicit FixedSizeGuard(QWidget& window) : QObject(&window), m_window(window)
    {
        m_window.winId();
        OnWindowManagerChange(*this, m_window, [this] { Check(); });
    }

private:
    bool Fixed() const { return m_window.minimumSize() == m_window.maximumSize(); }

    // The window's own size in the X server's pixels, as Qt asks the window manager for it.
    QSize OwnSizeOnScreen() const
    {
        return (QSizeF(m_window.minimumSize()) * m_window.devicePixelRatioF()).toSize();
    }

    // What Qt's pixels, whole, may put the window off a place in the X server's: none at
    // 100 %, a device pixel at 150 % and 200 %.
    int Leeway() const { return static_cast<int>(std::ceil(m_window.devicePixelRatioF())) - 1; }

    // Follows each change the window manager reports: a state that fills the screen is left
    // and another size undone; once the window is framed at its size again (with its title
    // bar), it goes back where it stood, and where it stands then is its place.
    void Check()
    {
        if (!Fixed() || !m_window.isVisible())
        {
            return;
        }
        if (FillsTheScreen(m_window))
        {
            // Again at each further change it reports while the state lasts: icewm passes over
            // a request that comes while it is still making the window fill the screen.
            m_restoring = true;
            if (m_leaveAsks < kAsksAtMost)
            {
                ++m_leaveAsks;
                AskToLeaveFillingStates(m_window);
            }
            return;
        }
        m_leaveAsks = 0;
        const std::optional<QSize> size = SizeOnScreen(m_window);
        if (!size)
        {
            return;
        }
        if (*size != OwnSizeOnScreen())
        {
            m_restoring = true;
            if (m_sizeAsks < kAsksAtMost)
            {
                ++m_sizeAsks;
                AskForSizeOnScreen(m_window, OwnSizeOnScreen());
            }
            return;
        }
        m_sizeAsks = 0;
        const std::optional<QRect> frame = FrameOnScreen(m_window);
        const std::optional<QMargins> extents = FrameExtents(m_window);
        // Not while the window manager still shows it without its title bar, as it does
        // filling the screen.
        if (!frame || !extents || extents->top() == 0)
        {
            return;
        }
        // By its inside, the box's contents: a manager may frame the window again with another
        // title bar once it has left a state that filled the screen (openbox does now and
        // then), around the same inside.
        const QPoint inside = frame->topLeft() + QPoint(extents->left(), extents->top());
        if (m_restoring && m_place && m_putBacks < kAsksAtMost)
        {
            const QPoint off = inside - *m_place;
            if (std::abs(off.x()) > Leeway() || std::abs(off.y()) > Leeway())
            {
                ++m_putBacks;
                PutBack();
                return;
            }
        }
        m_restoring = false;
        m_putBacks = 0;
        m_place = inside;
    }

    // Puts the window back where it stood, by its inside, which Qt places whatever frame it
    // believes the window has.
    void PutBack()
    {
        if (QWindow* handle = m_window.windowHandle())
        {
            handle->setPosition(InQtPixels(*m_place, m_window).toPoint());
        }
    }

    QWidget& m_window;
    // Where the window's inside stood at its own size, in the X server's pixels.
    std::optional<QPoint> m_place;
    // Whether the window manager changed the window and it is not back yet.
    bool m_restoring = false;
    int m_leaveAsks = 0;
    int m_sizeAsks = 0;
    int m_putBacks = 0;
};

} // namespace

QSize ReachableFixedSize(QSize designed, double ratio)
{
    return {ReachableLength(designed.width(), ratio), ReachableLength(designed.height(), ratio)};
}

void FitFixedSizeToScreen(QWidget& window)
{
    // Qt's X11 window alone asks for resize steps.
    const QSize designed = window.minimumSize();
    if (designed != window.maximumSize() || QGuiApplication::platformName() != QLatin1String("xcb"))
    {
        return;
    }
    const QSize reachable = ReachableFixedSize(designed, window.devicePixelRatioF());
    if (reachable != designed)
    {
        window.setFixedSize(reachable);
    }
}

void KeepFixedSize(QWidget& window)
{
    FitFixedSizeToScreen(window);
    new FixedSizeGuard(window);
}

} // namespace vantorcl
