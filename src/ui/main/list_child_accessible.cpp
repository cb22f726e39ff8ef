/*
 * Window and parent both come from the list, whose full type is needed here.
 */
#include "ui/main/list_child_accessible.h"

#include "ui/main/list_view_accessible.h"

namespace vantorcl
{

QWindow* ListChildAccessible::window() const
{
    return m_list.window();
}

QAccessibleInterface* ListChildAccessible::parent() const
{
    return &m_list;
}

} // namespace vantorcl
