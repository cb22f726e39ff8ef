#include "list/column_sort.h"

namespace vantorcl
{

void SortByColumn(ListModel& list, std::int32_t columnIndex)
{
    // Every click flips the order, whatever it was, so a second click on the same header
    // sorts the other way.
    list.SetSortOrder(list.SortOrder() == 0 ? 1 : 0);
    list.SetSorted(true);
    // Column 5 keeps the current key. An index that names no column changes no key either;
    // the list is still flipped and sorted as for any click.
    if (columnIndex >= 1 && columnIndex <= 4)
    {
        list.SetSortKey(static_cast<std::int16_t>(columnIndex - 1));
    }
}

} // namespace vantorcl
