#include "list/keyword_matcher.h"

#include <algorithm>

#include "data/ascii_case.h"
#include "data/case_folding.h"
#include "data/text_decoding.h"

namespace vantorcl
{

std::size_t KeywordMatcher::AsciiHash::operator()(char c) const
{
    return static_cast<unsigned char>(AsciiUpper(c));
}

bool KeywordMatcher::AsciiEqual::operator()(char a, char b) const
{
    return AsciiUpper(a) == AsciiUpper(b);
}

KeywordMatcher::KeywordMatcher(std::string_view keyword) : m_folded(DecodeText(keyword))
{
    SimpleCaseFold(m_folded);
    if (std::all_of(m_folded.begin(), m_folded.end(), [](char32_t c) { return c < 0x80; }))
    {
        m_asciiKeyword.assign(m_folded.begin(), m_folded.end());
        m_asciiSearcher.emplace(m_asciiKeyword.cbegin(), m_asciiKeyword.cend());
    }
}

bool KeywordMatcher::Matches(std::string_view name)
{
    if (m_folded.empty())
    {
        return true; // in every name, the empty one too, which a searcher finds nothing in
    }
    if (IsAscii(name))
    {
        // An ASCII name folds to ASCII alone, so only an ASCII keyword can be in it. (A
        // keyword such as the Kelvin sign folds to ASCII and is found here too.)
        return m_asciiSearcher &&
               std::search(name.begin(), name.end(), *m_asciiSearcher) != name.end();
    }
    DecodeText(name, m_name);
    SimpleCaseFold(m_name);
    return std::u32string_view(m_name).find(m_folded) != std::u32string_view::npos;
}

} // namespace vantorcl
