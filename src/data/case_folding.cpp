#include "data/case_folding.h"

#include <algorithm>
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

} // namespace

char32_t SimpleCaseFold(char32_t c)
{
    if (c < 0x80)
    {
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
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
