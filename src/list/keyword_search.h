#pragma once

#include <filesystem>
#include <string_view>

#include "list/list_model.h"
#include "list/message_presenter.h"

namespace vantorcl
{

// Empties the list, then adds a row for every line of the list file whose name, as the list
// shows it, contains `keyword` (text as typed, in UTF-8; not empty), letter case disregarded
// (KeywordMatcher). The rows are those the full load builds for the same lines, with the
// lines' own bytes. A list file that cannot be read shows
// kListFileErrorMessage once; rows added until then stay.
void SearchRoms(ListModel& list, const std::filesystem::path& programDir, std::string_view keyword,
                MessagePresenter& messages);

// The OK command: an empty search text (exactly empty: blanks are a keyword) is refused
// with kEmptyKeywordMessage and the list keeps its rows; any other text (UTF-8) is searched
// for as typed. Whether the search ran.
bool RunSearchCommand(ListModel& list, const std::filesystem::path& programDir,
                      std::string_view searchText, MessagePresenter& messages);

} // namespace vantorcl
