#include "data/case_folding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace vantorcl
{
namespace
{

struct SimpleFolding
{
    char32_t from;
    char32_t to;
};

#include "data/case_folding_table.inc"

static_assert(std::is_sorted(std::begin(kSimpleFoldings), std::end(kSimpleFoldings),
                             [](const SimpleFolding& a, const SimpleFolding& b)
                             { return a.from < b.from; }),
              "the lookup below needs the table in ascending order");

// The foldings of the code points below U+0800 (ASCII, Latin, Greek, Cyrillic, Armenian ...:
// the letters of nearly every name), taken from the table once, so that they are found by an
// index instead of a search of the table.
constexpr std::size_t kDirectFoldings = 0x800;
constexpr std::array<char32_t, kDirectFoldings> kLowFoldings = []
{
    std::array<char32_t, kDirectFoldings> folded{};
    for (std::size_t c = 0; c < folded.size(); ++c)
    {
        folded[c] = static_cast<char32_t>(c);
    }
    for (const SimpleFolding& folding : kSimpleFoldings)
    {
        if (folding.from < folded.size())
        {
            folded[folding.from] = folding.to;
        }
    }
    return folded;
}();

} // namespace

char32_t SimpleCaseFold(char32_t c)
{
    if (c < kLowFoldings.size())
    {
        return kLowFoldings[c];
    }
    const auto* const found = std::lower_bound(
        std::begin(kSimpleFoldings), std::end(kSimpleFoldings), c,
        [](const SimpleFolding& folding, char32_t key) { return folding.from < key; });
    return (found != std::end(kSimpleFoldings) && found->from == c) ? found->to : c;
}

void SimpleCaseFold(std::u32string& text)
{
    for (char32_t& c : text)
    {
        c = SimpleCaseFold(c);
    }
}

std::string_view CaseFoldingUnicodeVersion()
{
    return kFoldingUnicodeVersion;
}

} // namespace vantorcl
