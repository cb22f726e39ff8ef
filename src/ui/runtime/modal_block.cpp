#include "ui/runtime/modal_block.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QWidget>
#include <QWindow>

namespace vantorcl
{
namespace
{

// The windows Qt holds blocked now. Qt keeps its list of modal windows and each window's
// blocked state to itself, and tells a window each change of that state
// (QEvent::WindowBlocked, QEvent::WindowUnblocked) as it decides it; every window starts
// unblocked, so following the events from the application's start gives Qt's answer.
class BlockedWindows final : public QObject
{
public:
    static BlockedWindows* instance;

    explicit BlockedWindows(QCoreApplication& application) : QObject(&application)
    {
        instance = this;
        application.installEventFilter(this);
    }

    BlockedWindows(const BlockedWindows&) = delete;
    BlockedWindows& operator=(const BlockedWindows&) = delete;

    ~BlockedWindows() override
    {
        if (instance == this)
        {
            instance = nullptr;
        }
    }

    bool Contains(const QWindow& window) const { return m_blocked.contains(&window); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWindowType())
        {
            if (event->type() == QEvent::WindowBlocked)
            {
                if (!m_blocked.contains(watched))
                {
                    m_blocked.insert(watched);
                    // A window that goes while blocked tells nothing more.
                    connect(watched, &QObject::destroyed, this,
                            [this, watched] { m_blocked.remove(watched); });
                }
            }
            else if (event->type() == QEvent::WindowUnblocked)
            {
                m_blocked.remove(watched);
                disconnect(watched, &QObject::destroyed, this, nullptr);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QSet<const QObject*> m_blocked;
};

BlockedWindows* BlockedWindows::instance = nullptr;

// From the application's start, before any window can be blocked.
void FollowBlockedWindows()
{
    new BlockedWindows(*QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(FollowBlockedWindows)

bool BlockedByModalWindow(const QWindow& window)
{
    return BlockedWindows::instance != nullptr && BlockedWindows::instance->Contains(window);
}

bool BlockedByModalWindow(const QWidget& widget)
{
    const QWidget* window = widget.window();
    const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
    return handle != nullptr && BlockedByModalWindow(*handle);
}

} // namespace vantorcl
