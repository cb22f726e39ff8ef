#include "ui/runtime/modal_with_owner.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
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
            // The window manager may minimise the owner just after the modal window; what
            // counts is where both stand once it is done.
            constexpr int kSettleMs = 150;
            QTimer::singleShot(kSettleMs, this, &OwnerWatch::BringBack);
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
