/*
 * Checks the turning of bytes into code points and back. DecodeText decides once for the whole
 * text: if all of it is well-formed UTF-8 it is read so, and a single bad sequence makes every
 * byte a Windows-1252 character. IsUtf8 is checked on its own for that decision, and AppendUtf8
 * for the way back, with its output fed to DecodeText again.
 */
#include "data/text_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorcl
{
namespace
{

using namespace std::string_literals;

TEST(DecodeText, ReadsUtf8AsUtf8AndAnythingElseAsWindows1252)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::u32string text;
    };
    // In the row with a lone lead byte, the C3 before "(" spoils the text, so the good pair C3 A9
    // after it also comes out as two letters instead of one. F4 90 80 80 would stand for 0x110000,
    // one past the highest code point. The mark before "First" is a separate literal because a
    // hexadecimal escape runs on as long as hex digits follow, and the F would be taken into it.
    const std::vector<Case> cases = {
        {"ascii", "Big Race 64 (U) [!]", U"Big Race 64 (U) [!]"},
        {"empty", "", U""},
        {"utf-8 two-byte letter", "Caf\xC3\xA9", U"Caf\u00E9"},
        {"utf-8 three-byte sign", "\xE2\x82\xAC 5", U"\u20AC 5"},
        {"utf-8 four-byte letter", "\xF0\x90\x90\x80", U"\U00010400"},
        {"utf-8 highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"utf-8 noncharacter", "\xEF\xBF\xBF", U"\uFFFF"},
        {"utf-8 last code point before the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
        {"windows-1252 letter", "Caf\xE9", U"Caf\u00E9"},
        {"windows-1252 euro sign", "\x80", U"\u20AC"},
        {"windows-1252 S caron", "\x8A", U"\u0160"},
        {"windows-1252 last of the high block", "\x9F", U"\u0178"},
        {"windows-1252 quotes", "\x93quoted\x94", U"\u201Cquoted\u201D"},
        {"unassigned 0x81 stays a control", "\x81", U"\u0081"},
        {"unassigned 0x8D, 0x8F, 0x90, 0x9D", "\x8D\x8F\x90\x9D", U"\u008D\u008F\u0090\u009D"},
        {"a lead byte without its follower makes all of it 1252", "\xC3(\xC3\xA9",
         U"\u00C3(\u00C3\u00A9"},
        {"a sequence cut short at the end", "a\xE2\x82", U"a\u00E2\u201A"},
        {"an encoded surrogate is not utf-8", "\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},
        {"an overlong form is not utf-8", "\xC0\xAF", U"\u00C0\u00AF"},
        {"an overlong three-byte form", "\xE0\x80\xAF", U"\u00E0\u20AC\u00AF"},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF", U"\u00F0\u20AC\u20AC\u00AF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U"\u00F4\u0090\u20AC\u20AC"},
        {"lead byte F5", "\xF5\x80\x80\x80", U"\u00F5\u20AC\u20AC\u20AC"},
        {"a nul byte is kept", "a\0b"s, U"a\0b"s},
        {"a byte-order mark at the start is not text",
         "\xEF\xBB\xBF"
         "First",
         U"First"},
        {"a byte-order mark further on is", "a\xEF\xBB\xBF", U"a\uFEFF"},
        {"the bytes of a mark in a windows-1252 text are letters", "\xEF\xBB\xBF\xE9",
         U"\u00EF\u00BB\u00BF\u00E9"},
    };
    // Starts with text in it and then carries each row's result into the next, so the second form
    // of DecodeText must replace what the string holds. The row with no bytes shows it best: the
    // string has to come back empty.
    std::u32string reused = U"left over";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeText(c.bytes), c.text);
        DecodeText(c.bytes, reused);
        EXPECT_EQ(reused, c.text);
    }
}

// The test DecodeText reads by, on its own: what the list checker counts as UTF-8 lines.
TEST(IsUtf8, TellsWellFormedUtf8FromEverythingElse)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool utf8;
    };
    // Each false row breaks a different rule: a byte that starts nothing valid here, a missing
    // follower, a code point in the surrogate range, a longer form than needed, a value past the
    // end. An empty text breaks none and counts as UTF-8.
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"ascii with a nul", "a\0b"s, true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x90\x90\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"windows-1252 letter", "Caf\xE9", false},
        {"cut short", "a\xE2\x82", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"overlong", "\xE0\x80\xAF", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a continuation byte first", "\x80", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8);
    }
}

// The encoding the sort's keys are written in: each code point at the edges of the one-,
// two-, three- and four-byte forms gives its own bytes and reads back as itself.
TEST(AppendUtf8, WritesEachCodePointInItsShortestForm)
{
    struct Case
    {
        const char* name;
        char32_t codePoint;
        std::string bytes;
    };
    // The limits follow from the payload bits of each form: 7, 11, 16 and 21. 0x800 needs 12 bits,
    // one too many for two bytes, and splits into 0, 0x20 and 0, which gives E0, 80 + 20 = A0, and
    // 80. The nul row has the s suffix so that its one byte is kept.
    const std::vector<Case> cases = {
        {"nul", 0x00, "\0"s},
        {"last of one byte", 0x7F, "\x7F"},
        {"first of two bytes", 0x80, "\xC2\x80"},
        {"last of two bytes", 0x7FF, "\xDF\xBF"},
        {"first of three bytes", 0x800, "\xE0\xA0\x80"},
        {"last of three bytes", 0xFFFF, "\xEF\xBF\xBF"},
        {"first of four bytes", 0x10000, "\xF0\x90\x80\x80"},
        {"highest code point", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The string is not empty beforehand, so the check below also shows that AppendUtf8 adds
        // at the end and leaves what was there alone.
        std::string bytes = "a";
        AppendUtf8(std::u32string(1, c.codePoint), bytes);
        EXPECT_EQ(bytes, "a" + c.bytes);
        // Reading back works because the bytes are well-formed: C2 80 comes back as the single
        // U+0080, where Windows-1252 would give two characters.
        EXPECT_EQ(DecodeText(bytes), U"a"s + c.codePoint);
    }
}

} // namespace
} // namespace vantorcl
