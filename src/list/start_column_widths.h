#pragma once

#include <array>

#include "data/rom_entry.h"
#include "list/list_model.h"

namespace vantorcl
{

// The widths of columns 1 to 5 when the main window opens, in twips; the last one is
// replaced by the first relayout.
inline constexpr std::array<float, kColumnCount> kStartColumnWidths = {3481, 1570, 1300, 1300,
                                                                       5105};

// Gives every column of `list` its start width.
void SetStartColumnWidths(ListModel& list);

} // namespace vantorcl
