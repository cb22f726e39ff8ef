#include "ui/main/list_header_cell_accessible.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QTreeView>

#include "ui/main/list_view_accessible.h"
#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{

ListHeaderCellAccessible::~ListHeaderCellAccessible()
{
#if VANTORCL_QT_ACCESSIBLE_FAULTS
    // Qt's tree never deletes the cells it makes. An id the cache no longer holds is passed
    // over.
    QAccessible::deleteAccessibleInterface(m_qtsId);
#endif
}

QAccessibleInterface* ListHeaderCellAccessible::Qts() const
{
    // Without Qt's interface for the list its header cells answer as gone too.
    QAccessibleInterface* list = List().Qts();
    if (list == nullptr)
    {
        return nullptr;
    }
    if (QAccessibleInterface* kept = QAccessible::accessibleInterface(m_qtsId))
    {
        return kept;
    }
    QAccessibleInterface* qts = list->child(m_column);
    m_qtsId = qts != nullptr ? QAccessible::uniqueId(qts) : 0;
    return qts;
}

bool ListHeaderCellAccessible::isValid() const
{
    return List().isValid() && Qts() != nullptr;
}

// Qt 6.4's bridge has no object attributes to carry a header's sort state ("sort"), so the
// sorted column's header tells it as its description.
QString ListHeaderCellAccessible::text(QAccessible::Text t) const
{
    const QTreeView* view = List().View();
    if (t == QAccessible::Description && view != nullptr)
    {
        const QHeaderView* header = view->header();
        if (!header->isSortIndicatorShown() || header->sortIndicatorSection() != m_column)
        {
            return QString();
        }
        return header->sortIndicatorOrder() == Qt::AscendingOrder
                   ? QStringLiteral("sorted ascending")
                   : QStringLiteral("sorted descending");
    }
    return PassOn(Qts(), &QAccessibleInterface::text, t);
}

QRect ListHeaderCellAccessible::rect() const
{
    return AccessibleScreenRect(PassOn(Qts(), &QAccessibleInterface::rect), List().Widget());
}

QAccessible::State ListHeaderCellAccessible::state() const
{
    return PassOn(Qts(), &QAccessibleInterface::state);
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
