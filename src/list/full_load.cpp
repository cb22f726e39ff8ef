/*
 * Fills the list through AddListFileRows, with a filter that accepts each line it is given.
 */
#include "list/full_load.h"

#include "list/rom_row.h"

namespace vantorcl
{

void LoadAllRoms(ListModel& list, const std::filesystem::path& programDir,
                 MessagePresenter& messages)
{
    AddListFileRows(
        list, programDir, [](std::string_view) { return true; }, messages);
}

} // namespace vantorcl
