/*
 * Turns a plain Enter key press on a button into a click through an event filter that the button
 * owns as its child.
 */
#include "ui/runtime/enter_clicks.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace vantorcl
{
namespace
{

class EnterClicks final : public QObject
{
public:
    explicit EnterClicks(QAbstractButton& button) : QObject(&button), m_button(button)
    {
        button.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_button || event->type() != QEvent::KeyPress)
        {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad's Enter carries KeypadModifier, so that one is masked out; Ctrl+Enter still
        // goes to the button as usual.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        {
            return false;
        }
        m_button.click();
        // Consumed, so the same key press does not travel on to the parent window.
        return true;
    }

private:
    QAbstractButton& m_button;
};

} // namespace

void ClickOnEnter(QAbstractButton& button)
{
    new EnterClicks(button);
}

} // namespace vantorcl
