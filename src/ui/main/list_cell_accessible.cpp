#include "ui/main/list_cell_accessible.h"

#include "ui/main/list_view_accessible.h"

namespace vantorcl
{

QWindow* ListCellAccessible::window() const
{
    return m_list.window();
}

QAccessibleInterface* ListCellAccessible::parent() const
{
    return &m_list;
}

QList<QAccessibleInterface*> ListCellAccessible::columnHeaderCells() const
{
    return m_list.HeaderCells(columnIndex());
}

QAccessibleInterface* ListCellAccessible::table() const
{
    return &m_list;
}

QWindow* ListNoCellAccessible::window() const
{
    return m_list.window();
}

QAccessibleInterface* ListNoCellAccessible::parent() const
{
    return &m_list;
}

QList<QAccessibleInterface*> ListNoCellAccessible::columnHeaderCells() const
{
    return m_list.HeaderCells(m_column);
}

int ListNoCellAccessible::columnIndex() const
{
    return m_column < ListViewAccessible::kHeaders ? m_column : -1;
}

QAccessibleInterface* ListNoCellAccessible::table() const
{
    return &m_list;
}

} // namespace vantorcl
