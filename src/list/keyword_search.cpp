#include "list/keyword_search.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>

#include "list/rom_row.h"

namespace vantorcl
{

namespace
{

// a to z become A to Z; every other byte, 8-bit ones included, stays as it is.
char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

struct FoldedHash
{
    std::size_t operator()(char c) const { return static_cast<unsigned char>(UpperAscii(c)); }
};

struct FoldedEqual
{
    bool operator()(char a, char b) const { return UpperAscii(a) == UpperAscii(b); }
};

} // namespace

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
    // finds what the full load adds.) The keyword is folded once; each line is searched in place,
    // without an upper-case copy.
    std::string folded(keyword);
    for (char& c : folded)
    {
        c = UpperAscii(c);
    }
    const std::boyer_moore_horspool_searcher searcher(folded.begin(), folded.end(), FoldedHash{},
                                                      FoldedEqual{});
    AddListFileRows(
        list, programDir,
        [&searcher](std::string_view line)
        { return std::search(line.begin(), line.end(), searcher) != line.end(); },
        messages);
}

void RunSearchCommand(ListModel& list, const std::filesystem::path& programDir,
                      std::string_view searchText, MessagePresenter& messages)
{
    if (searchText.empty())
    {
        messages.ShowMessage(kEmptyKeywordMessage);
        return;
    }
    SearchRoms(list, programDir, searchText, messages);
}

} // namespace vantorcl
