// How stored bytes become text, and the keyword test on it, over random bytes. The input is a
// keyword, a line feed, then a name (no line feed: a keyword only).
//
// - DecodeText reads well-formed UTF-8 as UTF-8 (its code points, written as UTF-8 again,
//   give the bytes back, a byte-order mark at the start aside) and anything else byte by byte
//   as Windows-1252. Well-formed is decided here by Unicode's own table of byte sequences,
//   not by the code under test.
// - KeywordMatcher finds the keyword exactly when the folded keyword stands in the folded
//   name, whether the shortcut for ASCII names is taken or not, and a matcher that has
//   tested other names answers as a fresh one.
// - Any stretch of a name as the list shows it, typed back as UTF-8 in its own letter case or
//   folded, finds that name.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/case_folding.h"
#include "data/text_decoding.h"
#include "data/windows_1252.h"
#include "fuzz/fuzz_files.h"
#include "list/keyword_matcher.h"

namespace
{

using vantorcl::DecodeText;
using vantorcl::KeywordMatcher;

[[noreturn]] void Fail(const char* what)
{
    vantorcl::fuzzing::Fail("text_search_fuzz", what);
}

// The well-formed byte sequences of UTF-8: the lead byte's range, then the range of each
// byte that follows it.
struct Sequence
{
    unsigned char leadLow;
    unsigned char leadHigh;
    std::size_t following;
    unsigned char secondLow;
    unsigned char secondHigh;
};
constexpr Sequence kSequences[] = {
    {0x00, 0x7F, 0, 0, 0},       {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF}, {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x90, 0xBF}, {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

bool WellFormedUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size())
    {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const Sequence* form = nullptr;
        for (const Sequence& s : kSequences)
        {
            if (lead >= s.leadLow && lead <= s.leadHigh)
            {
                form = &s;
            }
        }
        if (form == nullptr)
        {
            return false; // a following byte first, C0, C1 or F5 to FF
        }
        if (bytes.size() - i < form->following + 1)
        {
            return false;
        }
        for (std::size_t k = 1; k <= form->following; ++k)
        {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char low = k == 1 ? form->secondLow : 0x80;
            const unsigned char high = k == 1 ? form->secondHigh : 0xBF;
            if (next < low || next > high)
            {
                return false;
            }
        }
        i += form->following + 1;
    }
    return true;
}

// The UTF-8 bytes of `text`, written from Unicode's table of the bit distribution of UTF-8
// (code point ranges and the marker bits of their lead bytes) rather than from the code under
// test: the code point is taken apart six bits at a time by division, the last six bits in
// the last byte, each following byte 10xxxxxx, the lead byte the marker plus what is left.
struct Form
{
    char32_t last;   // the highest code point of the form
    int following;   // its following bytes
    unsigned marker; // the lead byte's marker bits
};
constexpr Form kForms[] = {
    {0x7F, 0, 0x00}, {0x7FF, 1, 0xC0}, {0xFFFF, 2, 0xE0}, {0x10FFFF, 3, 0xF0}};

std::string Utf8(std::u32string_view text)
{
    std::string bytes;
    for (const char32_t c : text)
    {
        const Form* form = kForms;
        while (c > form->last)
        {
            ++form;
        }
        std::string character(static_cast<std::size_t>(form->following) + 1, '\0');
        unsigned long rest = c;
        for (int k = form->following; k > 0; --k)
        {
            character[static_cast<std::size_t>(k)] = static_cast<char>(0x80 + rest % 64);
            rest /= 64;
        }
        character[0] = static_cast<char>(form->marker + rest);
        bytes += character;
    }
    return bytes;
}

void CheckDecoding(std::string_view bytes)
{
    const std::u32string text = DecodeText(bytes);
    if (WellFormedUtf8(bytes))
    {
        const std::string_view mark = "\xEF\xBB\xBF";
        const std::string_view expected =
            bytes.starts_with(mark) ? bytes.substr(mark.size()) : bytes;
        if (Utf8(text) != expected)
        {
            Fail("well-formed UTF-8 was not read as UTF-8");
        }
        return;
    }
    if (text.size() != bytes.size())
    {
        Fail("bytes that are not UTF-8 were not read one code point a byte");
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (text[i] != vantorcl::FromWindows1252(static_cast<unsigned char>(bytes[i])))
        {
            Fail("bytes that are not UTF-8 were not read as Windows-1252");
        }
    }
}

std::u32string Folded(std::string_view bytes)
{
    std::u32string text = DecodeText(bytes);
    vantorcl::SimpleCaseFold(text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto [keyword, name] = vantorcl::fuzzing::SplitFirstLine(input);

    CheckDecoding(keyword);
    CheckDecoding(name);

    const bool expected = Folded(name).find(Folded(keyword)) != std::u32string::npos;
    KeywordMatcher matcher(keyword);
    if (matcher.Matches(name) != expected)
    {
        Fail("the matcher's answer is not that of the folded texts");
    }
    // Storage left from other names changes nothing.
    matcher.Matches(keyword);
    matcher.Matches("plain ASCII name");
    if (matcher.Matches(name) != expected)
    {
        Fail("a matcher that tested other names answers otherwise");
    }

    // A stretch of the name as shown, chosen by the keyword's first two bytes.
    const std::u32string shown = DecodeText(name);
    const std::size_t start =
        keyword.empty() ? 0 : static_cast<unsigned char>(keyword[0]) % (shown.size() + 1);
    const std::size_t length =
        keyword.size() < 2 ? shown.size() - start
                           : static_cast<unsigned char>(keyword[1]) % (shown.size() - start + 1);
    std::u32string stretch = shown.substr(start, length);
    if (!KeywordMatcher(Utf8(stretch)).Matches(name))
    {
        Fail("a stretch of the name as shown, typed back, does not find it");
    }
    vantorcl::SimpleCaseFold(stretch);
    if (!KeywordMatcher(Utf8(stretch)).Matches(name))
    {
        Fail("a stretch of the name as shown, folded and typed back, does not find it");
    }
    return 0;
}
