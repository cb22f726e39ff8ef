#include "list/keyword_search.h"

#include <exception>

#include "list/keyword_matcher.h"
#include "list/rom_row.h"

namespace vantorcl
{

void SearchRoms(ListModel& list, const std::filesystem::path& programDir, std::string_view keyword,
                MessagePresenter& messages)
{
    try
    {
        list.ClearItems();
    }
    catch (const std::exception&)
    {
        messages.ShowMessage(kListFileErrorMessage);
        return;
    }

    // (An empty keyword, which the search command never passes, is in every line, so it
    // finds what the full load adds.)
    KeywordMatcher matcher(keyword);
    AddListFileRows(
        list, programDir, [&matcher](std::string_view line) { return matcher.Matches(line); },
        messages);
}

bool RunSearchCommand(ListModel& list, const std::filesystem::path& programDir,
                      std::string_view searchText, MessagePresenter& messages)
{
    if (searchText.empty())
    {
        messages.ShowMessage(kEmptyKeywordMessage);
        return false;
    }
    SearchRoms(list, programDir, searchText, messages);
    return true;
}

} // namespace vantorcl
