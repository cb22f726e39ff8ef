#include "ui/main/list_cell_accessible.h"

#include "ui/main/list_view_accessible.h"

namespace vantorcl
{

ListCellAccessible::~ListCellAccessible()
{
#if VANTORCL_QT_ACCESSIBLE_FAULTS
    // Qt's tree makes a cell at every request and never deletes one, so the cell held goes
    // with this one. An id the cache no longer holds is passed over.
    QAccessible::deleteAccessibleInterface(m_qtsId);
#endif
}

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
