#include "ui/runtime/menu_bar_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace vantorcl
{
namespace
{

// The program's own style, but for two things. A lone Alt goes to the menu bar: some styles
// leave the menu bar out of the keyboard's reach. And the menu title the keyboard is on is
// drawn highlighted, as it is while its menu is open: styles (Fusion among them) highlight a
// title only while it is pressed, so a bar reached by the keyboard would show no sign of it.
class AltKeyStyle final : public QProxyStyle
{
public:
    AltKeyStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // The bar has the focus only while the keyboard is in it.
        if (element == CE_MenuBarItem && item != nullptr && widget != nullptr &&
            widget->hasFocus() && item->state.testFlag(State_Selected))
        {
            QStyleOptionMenuItem pressed(*item);
            pressed.state |= State_Sunken;
            QProxyStyle::drawControl(element, &pressed, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
        {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// F10 in the bar's window, wherever the focus is in it, does what a lone Alt does. The bar
// takes a lone Alt from the events that its window gets: Alt down, seen as a shortcut
// override, then Alt up with nothing between.
class F10Key final : public QObject
{
public:
    F10Key(QMenuBar& bar, QWidget& window) : QObject(&bar), m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window || event->type() != QEvent::KeyPress)
        {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier)
        {
            return false;
        }
        // The modifiers as the keyboard reports them: none held as Alt goes down, Alt held as
        // it comes up (a key event of Alt itself counts Alt in or out accordingly).
        QKeyEvent altDown(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &altDown);
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(&m_window, &altUp);
        return true;
    }

private:
    QWidget& m_window;
};

} // namespace

void UseMenuBarKeys(QMenuBar& bar)
{
    // One style for every menu bar, kept until the application ends: a widget does not own
    // its style and still looks at it while it is being destroyed.
    static QPointer<AltKeyStyle> style;
    if (style == nullptr)
    {
        style = new AltKeyStyle;
        style->setParent(QCoreApplication::instance());
    }
    bar.setStyle(style);
    new F10Key(bar, *bar.window());
}

} // namespace vantorcl
