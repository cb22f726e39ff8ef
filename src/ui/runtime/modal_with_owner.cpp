#include "ui/runtime/modal_with_owner.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "ui/runtime/blocked_window_clicks.h"

namespace vantorcl
{
namespace
{

// Watches the modal window and its owner for changes of their window state.
class OwnerWatch final : public QObject
{
public:
    OwnerWatch(QWidget& modal, QWidget* owner) : QObject(&modal), m_modal(modal), m_owner(owner)
    {
        m_modal.installEventFilter(this);
        if (m_owner != nullptr)
        {
            m_owner->installEventFilter(this);
        }
    }

    OwnerWatch(const OwnerWatch&) = delete;
    OwnerWatch& operator=(const OwnerWatch&) = delete;

    ~OwnerWatch() override
    {
        if (m_owner != nullptr)
        {
            m_owner->removeEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange)
        {
            // Decided at each change the window manager reports, of either window, once Qt
            // has taken in the events that came with it: where it minimises the owner just
            // after the modal window, the owner's change brings the modal one back with it.
            QMetaObject::invokeMethod(this, &OwnerWatch::BringBack, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void BringBack()
    {
        const bool ownerShown =
            m_owner == nullptr || (m_owner->isVisible() && !m_owner->isMinimized());
        if (m_modal.isVisible() && m_modal.isMinimized() && ownerShown)
        {
            m_modal.showNormal();
            m_modal.raise();
            m_modal.activateWindow();
        }
    }

    QWidget& m_modal;
    QPointer<QWidget> m_owner;
};

} // namespace

void KeepWithOwner(QWidget& modal)
{
    KeepClicksOffBlockedWindows();
    QWidget* owner = modal.parentWidget() != nullptr ? modal.parentWidget()->window() : nullptr;
    new OwnerWatch(modal, owner);
}

} // namespace vantorcl
