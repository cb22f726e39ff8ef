/*
 * Answers for one column header: text, place and state are read from Qt's header cell, looked up
 * anew on each call, while the press action is its own. A press emits the header's sectionClicked
 * signal.
 */
#include "ui/main/list_header_cell_accessible.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QTreeView>

#include "ui/main/list_view_accessible.h"

namespace vantorcl
{

// Asks Qt's interface, where child m_column is this column's header. Asking List().child instead
// would return this same object, and text or rect would call itself without end.
QAccessibleInterface* ListHeaderCellAccessible::Qts() const
{
    const QAccessibleInterface* list = List().Qts();
    return list != nullptr ? list->child(m_column) : nullptr;
}

bool ListHeaderCellAccessible::isValid() const
{
    return List().isValid() && Qts() != nullptr;
}

QString ListHeaderCellAccessible::text(QAccessible::Text t) const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->text(t) : QString();
}

QRect ListHeaderCellAccessible::rect() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->rect() : QRect();
}

QAccessible::State ListHeaderCellAccessible::state() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->state() : QAccessible::State();
}

void* ListHeaderCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
    {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    // Qt's cell is not asked, so a header offers no interface besides the action.
    return nullptr;
}

QString ListHeaderCellAccessible::localizedActionDescription(const QString& name) const
{
    if (name == pressAction())
    {
        return QStringLiteral("Sort the list by this column, flipping the order");
    }
    return QString();
}

void ListHeaderCellAccessible::doAction(const QString& name)
{
    // An unknown action name, or a view that is gone, makes the request do nothing.
    if (name != pressAction() || List().View() == nullptr)
    {
        return;
    }
    emit List().View()->header()->sectionClicked(m_column);
}

QStringList ListHeaderCellAccessible::keyBindingsForAction(const QString& name) const
{
    if (name != pressAction())
    {
        return {};
    }
    // Column 0 gives Ctrl+1 and column 4 gives Ctrl+5, the keys that ListCommands acts on.
    return {QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + m_column))
                .toString(QKeySequence::NativeText)};
}

} // namespace vantorcl
