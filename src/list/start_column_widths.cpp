/*
 * Sets the widths from left to right through the list, slot 0 going to column 1.
 */
#include "list/start_column_widths.h"

#include <cstdint>

namespace vantorcl
{

void SetStartColumnWidths(ListModel& list)
{
    for (std::size_t i = 0; i < kStartColumnWidths.size(); ++i)
    {
        list.SetColumnWidth(static_cast<std::int16_t>(i + 1), kStartColumnWidths[i]);
    }
}

} // namespace vantorcl
