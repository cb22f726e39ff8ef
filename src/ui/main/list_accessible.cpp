/*
 * Gives UseOwnAccessible a factory that wraps Qt's interface in a ListViewAccessible when the
 * widget is a tree view and returns null for another kind of widget.
 */
#include "ui/main/list_accessible.h"

#include <QTreeView>

#include "ui/main/list_view_accessible.h"
#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{

namespace
{

QAccessibleInterface* MakeListAccessible(QWidget& widget, QAccessibleInterface& qts)
{
    auto* view = qobject_cast<QTreeView*>(&widget);
    return view != nullptr ? new ListViewAccessible(*view, qts) : nullptr;
}

} // namespace

void UseListAccessible(QTreeView& view)
{
    UseOwnAccessible(view, &MakeListAccessible);
}

} // namespace vantorcl
