#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "list/list_model.h"

namespace vantorcl
{

// The text that copying rows of the list gives: one line per row, in the order the list
// shows them, each line the row's five texts in column order separated by tabs and ended by
// a line feed. Each text is decoded on its own, as the list shows it (DecodeText), and in
// full; a tab or line break inside it becomes one space, so every line keeps its five fields
// and a spreadsheet reads them back as they are shown.
//
// `positions` are shown positions (0 to RowCount() - 1), in any order; one given twice is
// copied once. A position past the end throws std::out_of_range.
std::u32string CopiedRowsText(const ListModel& list, std::vector<std::size_t> positions);

} // namespace vantorcl
