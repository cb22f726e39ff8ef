#pragma once

#include <filesystem>
#include <string>

#include "list_model.h"

namespace vantorcl
{

// Adds the row of one list-file line: its text is the line as read, and sub-items 1 to 4
// are MICROCODE, pl, RS and COMMENT from the line's section of `infoFile`, set in that
// order, one lookup each. The full load and the search build their rows with it.
void AddRomRow(ListModel& list, const std::string& line, const std::filesystem::path& infoFile);

} // namespace vantorcl
