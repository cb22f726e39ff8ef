#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "list/list_model.h"
#include "list/message_presenter.h"

namespace vantorcl
{

// Adds the row of one list-file line: its text is the line as read (taken, not copied), and
// sub-items 1 to 4 are MICROCODE, pl, RS and COMMENT from the line's section of `infoFile`,
// set in that order, all four read in one look at one state of the file (the file is asked
// once whether it changed). The full load and the search build their rows with it.
void AddRomRow(ListModel& list, std::string line, const std::filesystem::path& infoFile);

// Reads the list file of `programDir` and adds, with AddRomRow, the row of every non-empty
// line that `accept` takes, in file order: one read operation, so each file it reads is
// stat-ed at its first read, beside its watch. Every failure (the list file missing or
// unreadable, the list or `accept` throwing a std::exception) closes the file, shows
// kListFileErrorMessage once and returns; rows added until then stay, a half-built row
// with the sub-items it got.
void AddListFileRows(ListModel& list, const std::filesystem::path& programDir,
                     const std::function<bool(std::string_view line)>& accept,
                     MessagePresenter& messages);

} // namespace vantorcl
