#pragma once

#include <filesystem>

#include "list/list_model.h"
#include "list/message_presenter.h"

namespace vantorcl
{

// Adds one row for every non-empty line of the list file, in file order, each with the four
// values of its ROM from the info file. Does not empty the list first. Every failure (the
// list file missing or unreadable, the list refusing an operation) closes the file, shows
// kListFileErrorMessage once and returns; rows added until then stay.
void LoadAllRoms(ListModel& list, const std::filesystem::path& programDir,
                 MessagePresenter& messages);

} // namespace vantorcl
