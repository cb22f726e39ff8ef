#include "ui/runtime/fixed_size.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "ui/runtime/x11_window_manager.h"

namespace vantorcl
{
namespace
{

constexpr Qt::WindowStates kFillingTheScreen = Qt::WindowFullScreen | Qt::WindowMaximized;
// How long a window manager takes to frame a window again once it has left a state that
// filled the screen with it.
constexpr int kReframedAfterMs = 300;
// How long it may take on a busy machine, frame after frame.
constexpr int kReframingEndsAfterMs = 3000;

class FixedSizeGuard final : public QObject
{
public:
    explicit FixedSizeGuard(QWidget& window) : QObject(&window), m_window(window)
    {
        m_putBack.setSingleShot(true);
        m_putBack.setInterval(kReframedAfterMs);
        connect(&m_putBack, &QTimer::timeout, this, &FixedSizeGuard::PutBack);
        m_reframing.setSingleShot(true);
        m_reframing.setInterval(kReframingEndsAfterMs);
        m_window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
        {
            return QObject::eventFilter(watched, event);
        }
        switch (event->type())
        {
        case QEvent::WindowActivate:
            // The user works in it where it stands now, at its own size: a window manager
            // that fills the screen with it is asked to while it is active.
            TakePlace();
            break;
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // Not from inside the change itself: the window manager's answer comes first.
            QTimer::singleShot(0, this, &FixedSizeGuard::Restore);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool Fixed() const { return m_window.minimumSize() == m_window.maximumSize(); }

    bool AsItShouldBe() const
    {
        return m_window.size() == m_window.minimumSize() &&
               (m_window.windowState() & kFillingTheScreen) == 0;
    }

    void TakePlace()
    {
        if (Fixed() && AsItShouldBe() && !m_reframing.isActive())
        {
            if (const std::optional<QRect> frame = FrameOnScreen(m_window))
            {
                m_frame = frame;
            }
        }
    }

    // Undoes what the window manager changed: a state that fills the screen and the size;
    // the place follows once it has framed the window again.
    void Restore()
    {
        if (!Fixed() || AsItShouldBe())
        {
            return;
        }
        if ((m_window.windowState() & kFillingTheScreen) != 0)
        {
            m_window.setWindowState(m_window.windowState() & ~kFillingTheScreen);
        }
        if (m_window.size() != m_window.minimumSize())
        {
            m_window.resize(m_window.minimumSize());
        }
        // Once the window manager has framed the window again, which it tells by its frame;
        // after a moment where the frame does not change.
        if (!m_watchingFrame)
        {
            m_watchingFrame = true;
            OnFrameExtentsChange(*this, m_window,
                                 [this]
                                 {
                                     if (m_reframing.isActive())
                                     {
                                         PutBack();
                                     }
                                 });
        }
        m_reframing.start();
        m_putBack.start();
    }

    // Puts the frame back where it stood, as the X server shows it.
    void PutBack()
    {
        const std::optional<QRect> frame = FrameOnScreen(m_window);
        const std::optional<QMargins> extents = FrameExtents(m_window);
        QWindow* handle = m_window.windowHandle();
        // Not while the window manager still shows it without its title bar, as it does
        // filling the screen, nor at another size.
        if (!m_frame || !frame || !extents || extents->top() == 0 || handle == nullptr ||
            !AsItShouldBe() || frame->topLeft() == m_frame->topLeft())
        {
            return;
        }
        const QPoint inside = m_frame->topLeft() + QPoint(extents->left(), extents->top());
        // By the inside, which Qt places whatever frame it believes the window has.
        handle->setPosition(InQtPixels(inside, m_window).toPoint());
    }

    QWidget& m_window;
    // Where the frame stood at the window's own size, in the X server's pixels.
    std::optional<QRect> m_frame;
    QTimer m_putBack;
    QTimer m_reframing;
    bool m_watchingFrame = false;
};

} // namespace

void KeepFixedSize(QWidget& window)
{
    new FixedSizeGuard(window);
}

} // namespace vantorcl
