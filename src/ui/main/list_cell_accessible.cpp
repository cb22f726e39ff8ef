#include "ui/main/list_cell_accessible.h"

#include "ui/main/list_view_accessible.h"

namespace vantorcl
{

QList<QAccessibleInterface*> ListCellAccessible::columnHeaderCells() const
{
    return List().HeaderCells(columnIndex());
}

QRect ListCellAccessible::rect() const
{
    return AccessibleScreenRect(PassOn(Qts(), &QAccessibleInterface::rect), List().Widget());
}

QAccessibleInterface* ListCellAccessible::table() const
{
    return &List();
}

QList<QAccessibleInterface*> ListNoCellAccessible::columnHeaderCells() const
{
    return List().HeaderCells(m_column);
}

int ListNoCellAccessible::columnIndex() const
{
    return m_column < ListViewAccessible::kHeaders ? m_column : -1;
}

QAccessibleInterface* ListNoCellAccessible::table() const
{
    return &List();
}

} // namespace vantorcl
