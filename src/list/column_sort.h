#pragma once

#include <cstdint>

#include "list/list_model.h"

namespace vantorcl
{

// A click on header `columnIndex` (1 to 5): flips the sort order, turns sorting on, and
// sorts by that column, except that column 5 keeps the current key.
void SortByColumn(ListModel& list, std::int32_t columnIndex);

} // namespace vantorcl
