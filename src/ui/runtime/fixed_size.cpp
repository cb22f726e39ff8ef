/*
 * Watches a window's resize events and, once control is back in the event loop, undoes a size that
 * differs from its fixed one.
 */
#include "ui/runtime/fixed_size.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vantorcl
{
namespace
{

class FixedSizeGuard final : public QObject
{
public:
    explicit FixedSizeGuard(QWidget& window) : QObject(&window), m_window(window)
    {
        m_window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Resize)
        {
            // Not from inside the resize itself: the window manager's answer comes first.
            QTimer::singleShot(0, this, &FixedSizeGuard::Restore);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Restore()
    {
        // Read when the timer fires, so a fixed size changed in the meantime is the one restored.
        const QSize fixed = m_window.minimumSize();
        // A window whose limits differ is left alone. The size check also ends the cycle, since
        // the resize below raises another Resize event.
        if (fixed == m_window.maximumSize() && m_window.size() != fixed)
        {
            m_window.resize(fixed);
        }
    }

    QWidget& m_window;
};

} // namespace

void KeepFixedSize(QWidget& window)
{
    new FixedSizeGuard(window);
}

} // namespace vantorcl
