#include "list/sort_keys.h"

#include <algorithm>

#include "data/case_folding.h"
#include "data/text_decoding.h"

namespace vantorcl
{
namespace
{

// What a code point compares as once folded: a to z as A to Z, as the units of an ASCII
// text.
char32_t SortUnit(char32_t folded)
{
    return folded < 0x80 ? static_cast<unsigned char>(AsciiUpper(static_cast<char>(folded)))
                         : folded;
}

} // namespace

SortKeys::SortKeys(std::size_t expected)
{
    m_keys.reserve(expected);
}

void SortKeys::Add(std::string_view text)
{
    if (IsAscii(text))
    {
        m_keys.push_back({text, kAscii, 0});
        return;
    }
    DecodeText(text, m_decoded);
    const std::size_t at = m_folded.size();
    for (const char32_t c : m_decoded)
    {
        m_folded.push_back(SortUnit(SimpleCaseFold(c)));
    }
    m_keys.push_back({{}, at, m_decoded.size()});
}

int SortKeys::CompareFolded(const Key& x, const Key& y) const
{
    const auto folded = [this](const Key& key)
    {
        const char32_t* const units = m_folded.data() + key.foldedAt;
        return [units](std::size_t i) { return units[i]; };
    };
    if (x.foldedAt == kAscii)
    {
        return CompareUnits(AsciiUnits(x.ascii), x.ascii.size(), folded(y), y.foldedSize);
    }
    if (y.foldedAt == kAscii)
    {
        return CompareUnits(folded(x), x.foldedSize, AsciiUnits(y.ascii), y.ascii.size());
    }
    return CompareUnits(folded(x), x.foldedSize, folded(y), y.foldedSize);
}

} // namespace vantorcl
