#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorcl
{

// Whether a name of the list file contains a keyword, letter case disregarded: the name is
// read as the list shows it (DecodeText), and both sides are compared after Unicode's simple
// case folding. A name and a keyword in ASCII are compared byte for byte with a to z taken
// as A to Z, without decoding anything.
class KeywordMatcher final
{
public:
    // `keyword` is the text as typed, in UTF-8; bytes that are not valid UTF-8 are read the way
    // a name is. An empty keyword is in every name.
    explicit KeywordMatcher(std::string_view keyword);

    KeywordMatcher(const KeywordMatcher&) = delete;
    KeywordMatcher& operator=(const KeywordMatcher&) = delete;

    // Not const: the decoded name goes into storage that is reused for the next one.
    bool Matches(std::string_view name);

private:
    struct AsciiHash
    {
        std::size_t operator()(char c) const;
    };
    struct AsciiEqual
    {
        bool operator()(char a, char b) const;
    };
    using AsciiSearcher =
        std::boyer_moore_horspool_searcher<std::string::const_iterator, AsciiHash, AsciiEqual>;

    std::u32string m_folded;    // the keyword, folded
    std::string m_asciiKeyword; // the same as bytes, when every code point of it is ASCII
    std::optional<AsciiSearcher> m_asciiSearcher; // over m_asciiKeyword; none when not ASCII
    std::u32string m_name;                        // the name being compared, decoded and folded
};

} // namespace vantorcl
