#include "data/profile_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "data/profile_cache.h"
#include "tests/data/naive_profile_reader.h"
#include "tests/support/counting_file_access.h"
#include "tests/support/special_files.h"
#include "tests/support/symlinks.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16le_file.h"
#include "tests/support/write_time.h"

namespace vantorcl
{
namespace
{

using namespace std::string_literals;

using testing::Utf16Le;

// What stands at the path when the reader is asked. A row's bytes cannot say this alone: an empty
// `file` with kFile is a file of no bytes, which is a different case from no file, though both
// must read as empty text.
enum class Place
{
    kFile,      // the file holds the row's bytes
    kMissing,   // there is no file
    kDirectory, // a directory has the file's name
};

// One question and its answer: the bytes on disk, the section and key asked for, and the exact
// text expected. An expected "" stands both for an empty value and for nothing found, as the
// reader returns the same text for the two.
struct RuleRow
{
    // Becomes part of the GoogleTest name, so it must also differ from the name of every other
    // row; RuleNamesAreUnique checks that.
    const char* name; // the test's name: letters, digits and '_'
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
    // Last and with a default, so that a row of five values means an ordinary file. A field added
    // after it needs a default too, or the short rows would leave it without a stated value.
    Place place = Place::kFile;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RuleRow. Without it a failure would print the raw bytes of the whole struct instead of the
// row's name.
void PrintTo(const RuleRow& row, std::ostream* out)
{
    *out << row.name;
}

// One row per rule of profile_reader.h, in the order it states them.
// A section of `count` keys k0, k1 ... of values v0, v1 ..., then repeats of some of them.
std::string ManyKeys(int count)
{
    // The text starts with the heading itself, so the count of keys in [s] is exact and a row can
    // place a repeat right at, before or after a given number of keys.
    std::string text = "[s]\n";
    for (int i = 0; i < count; ++i)
    {
        text += "k" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    }
    // What these lines mean depends on `count`. With 16, the keys are k0 to k15, so K3 and k15 are
    // repeats that must lose, while k16 is the seventeenth key and gives "new". With 40, the keys
    // run to k39 and all four lines are repeats, so k16 stays "v16". The k7 under [t] shows
    // whether the search stops at the next heading: in [s] it must give "v7", in [t] "other".
    return text + "K3=again\nk15=again\nk16=new\nk39=again\n[t]\nk7=other\n";
}

// Builds the table anew on each call, once to make the test parameters and once for the check of
// names. Most rows change one thing from the plain file "[s]\nk=v\n", so a failing row points at
// one rule.
std::vector<RuleRow> RuleRows()
{
    // The longest value returned whole. It also shows the order of the steps: 799 letters in
    // quotes are 801 bytes, and cutting those first would lose the closing quote and leave the
    // opening one in the answer. An unclosed quote is ordinary text and counts, so there the
    // answer is the quote and 798 letters.
    const std::string a799(799, 'a');
    return {
        // The contract.
        {"key_under_heading", "[s]\nk=v\n", "s", "k", "v"},
        {"missing_file", "", "s", "k", "", Place::kMissing},
        {"directory", "", "s", "k", "", Place::kDirectory},
        {"empty_file", "", "s", "k", ""},
        {"missing_section", "[s]\nk=v\n", "t", "k", ""},
        {"missing_key", "[s]\nk=v\n", "s", "j", ""},
        {"key_of_another_section", "[s]\nk=v\n[t]\nj=w\n", "s", "j", ""},
        {"empty_value", "[s]\nk=\n", "s", "k", ""},
        {"length_799_whole", "[s]\nk=" + a799 + "\n", "s", "k", a799},
        {"length_800_cut", "[s]\nk=" + a799 + "b\n", "s", "k", a799},
        {"length_801_cut", "[s]\nk=" + a799 + "bc\n", "s", "k", a799},
        {"length_far_over_cut", "[s]\nk=" + std::string(100'000, 'a'), "s", "k", a799},

        // Bytes and encodings.
        {"eight_bit_bytes_unchanged", "[s\xE9]\nk\xFF=\x80\xA0\xE9\x01\n", "s\xE9", "k\xFF",
         "\x80\xA0\xE9\x01"},
        {"nul_byte_in_value", "[s]\nk=a\0b\n"s, "s", "k", "a\0b"s},
        {"utf8_bom_skipped", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
        {"utf8_bom_only_at_start", "[s]\n\xEF\xBB\xBFk=v\n", "s", "k", ""},
        {"utf8_bom_inside_is_bytes", "[s]\n\xEF\xBB\xBFk=v\n", "s", "\xEF\xBB\xBFk", "v"},
        {"utf8_text_is_bytes", "[s]\nk=caf\xC3\xA9\n", "s", "k", "caf\xC3\xA9"},
        {"utf16le_read_as_text", Utf16Le(u"[s]\r\nk=v\r\n"), "s", "k", "v"},
        {"utf16le_latin1_to_1252", Utf16Le(u"[s]\nk=caf\u00E9 \u00FF\u00A0x\n"), "s", "k",
         "caf\xE9 \xFF\xA0x"},
        {"utf16le_1252_specials",
         Utf16Le(u"[s]\nk=\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039"
                 u"\u0152\u017D\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161"
                 u"\u203A\u0153\u017E\u0178\n"),
         "s", "k",
         "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97"
         "\x98\x99\x9A\x9B\x9C\x9E\x9F"},
        {"utf16le_1252_undefined_bytes_are_c1", Utf16Le(u"[s]\nk=\u0081\u008D\u008F\u0090\u009D"),
         "s", "k", "\x81\x8D\x8F\x90\x9D"},
        {"utf16le_other_c1_not_in_1252", Utf16Le(u"[s]\nk=\u0080\u0085\u009F"), "s", "k", "???"},
        {"utf16le_not_in_1252", Utf16Le(u"[s]\nk=\u0100\u4E2D\uFEFF\uFFFD!"), "s", "k",
         "????"
         "!"},
        {"utf16le_surrogate_pair_one_mark", Utf16Le(u"[s]\nk=a\U0001F600b"), "s", "k", "a?b"},
        {"utf16le_lone_high_surrogate",
         Utf16Le(std::u16string{u"[s]\nk=a"} + char16_t{0xD800} + u"b"), "s", "k", "a?b"},
        {"utf16le_lone_low_surrogate",
         Utf16Le(std::u16string{u"[s]\nk=a"} + char16_t{0xDC00} + u"b"), "s", "k", "a?b"},
        {"utf16le_two_high_surrogates",
         Utf16Le(std::u16string{u"[s]\nk="} + char16_t{0xD800} + char16_t{0xD801}), "s", "k", "??"},
        {"utf16le_nul_unit_is_a_byte", Utf16Le(u"[s]\nk=a\0b"s), "s", "k", "a\0b"s},
        {"utf16le_odd_last_byte_dropped", Utf16Le(u"[s]\nk=ab") + "c", "s", "k", "ab"},
        {"utf16le_names_in_1252", Utf16Le(u"[Caf\u00E9]\n\u20ACk=1\n"), "CAF\xE9", "\x80K", "1"},
        {"utf16be_mark_not_read", "\xFE\xFF\0[\0s\0]\0\n\0k\0=\0v"s, "s", "k", ""},

        // Lines.
        {"lf_ends_lines", "[s]\nj=1\nk=v\n", "s", "k", "v"},
        {"crlf_ends_lines", "[s]\r\nj=1\r\nk=v\r\n", "s", "k", "v"},
        {"cr_alone_ends_lines", "[s]\rj=1\rk=v\r", "s", "k", "v"},
        {"mixed_line_ends", "[t]\rk=1\n[s]\r\nj=2\n\rk=v", "s", "k", "v"},
        {"last_line_needs_no_end", "[s]\nk=v", "s", "k", "v"},
        {"cr_inside_ends_value", "[s]\nk=a\rb=c\n", "s", "k", "a"},
        {"after_cr_is_a_new_line", "[s]\nk=a\rb=c\n", "s", "b", "c"},
        {"cr_ends_heading", "[s]\rk=v", "s", "k", "v"},

        // Blanks.
        {"blanks_trimmed_around_line", " \t\v[s] \t\v\n \t\vk=v \t\v\n", "s", "k", "v"},
        {"blanks_trimmed_around_key", "[s]\n\t k \v=v\n", "s", "k", "v"},
        {"blanks_trimmed_around_value", "[s]\nk= \t\vv\v\t \n", "s", "k", "v"},
        {"blanks_trimmed_in_brackets", "[ \t\vs\v\t ]\nk=v\n", "s", "k", "v"},
        {"inner_blanks_kept_in_value", "[s]\nk=a \t\v b\n", "s", "k", "a \t\v b"},
        {"inner_blanks_kept_in_key", "[s]\nmy key=v\n", "s", "my key", "v"},
        {"inner_blanks_of_key_matter", "[s]\nmy key=v\n", "s", "mykey", ""},
        {"inner_blanks_kept_in_section", "[my  rom]\nk=v\n", "my  rom", "k", "v"},
        {"caller_section_trimmed", "[s]\nk=v\n", " \t\vs\v\t ", "k", "v"},
        {"caller_key_trimmed", "[s]\nk=v\n", "s", "\v\t k \t\v", "v"},
        {"form_feed_is_no_blank", "[s]\nk=\fv\f\n", "s", "k", "\fv\f"},
        {"nbsp_is_no_blank", "[s]\nk=v\xA0\n", "s", "k", "v\xA0"},
        {"caller_form_feed_kept", "[s]\nk=v\n", "s\f", "k", ""},

        // Headings.
        {"name_to_last_bracket", "[BigRace64(U)[!]]\nk=v\n", "BigRace64(U)[!]", "k", "v"},
        {"last_bracket_after_blanks", "[BigRace64(U)[!]] \t\nk=v\n", "BigRace64(U)[!]", "k", "v"},
        {"last_bracket_inner_brackets", "[a]b]\nk=v\n", "a]b", "k", "v"},
        {"junk_after_first_bracket", "[abc] junk\nk=v\n", "abc", "k", "v"},
        {"junk_is_not_the_name", "[abc] junk\nk=v\n", "abc] junk", "k", ""},
        {"junk_after_inner_bracket", "[a]b]c\nk=v\n", "a", "k", "v"},
        {"no_closing_bracket", "[abc\nk=v\n", "abc", "k", "v"},
        {"no_closing_bracket_trimmed", "[abc \t\nk=v\n", "abc", "k", "v"},
        {"heading_may_hold_equals", "[a=b]\nk=v\n", "a=b", "k", "v"},
        {"heading_may_hold_semicolon", "[;s]\nk=v\n", ";s", "k", "v"},
        {"heading_ends_section", "[s]\n[t]\nk=v\n", "s", "k", ""},
        {"empty_heading_ends_section", "[s]\n[]\nk=v\n", "s", "k", ""},
        {"bracket_alone_ends_section", "[s]\n[\nk=v\n", "s", "k", ""},
        {"heading_after_blanks", "\t [s]\nk=v\n", "s", "k", "v"},

        // Comments and ordinary characters.
        {"semicolon_line_is_comment", "[s]\n;k=x\nk=v\n", "s", "k", "v"},
        {"semicolon_after_blanks_is_comment", "[s]\n \t;k=x\n", "s", "k", ""},
        {"commented_heading_is_no_heading", "[s]\n;[t]\nk=v\n", "s", "k", "v"},
        {"inner_semicolon_is_ordinary", "[s]\nk=v ; not a comment\n", "s", "k",
         "v ; not a comment"},
        {"hash_is_ordinary_in_value", "[s]\nk=v # x\n", "s", "k", "v # x"},
        {"hash_is_ordinary_in_key", "[s]\n#k=v\n", "s", "#k", "v"},
        {"hash_line_is_no_comment", "[s]\n#k=v\n", "s", "k", ""},

        // Key lines.
        {"line_without_equals_is_nothing", "[s]\nk\nk=v\n", "s", "k", "v"},
        {"line_without_equals_gives_nothing", "[s]\nk v\n", "s", "k", ""},
        {"key_before_first_equals", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"key_holds_no_equals", "[s]\nk=a=b\n", "s", "k=a", ""},
        {"empty_key_line_is_nothing", "[s]\n=v\nk=w\n", "s", "k", "w"},
        {"lines_before_first_heading", "k=v\n[s]\nj=w\n", "s", "k", ""},
        {"heading_line_is_no_key_line", "[s]\n[k=v\n", "s", "k", ""},

        // Letter case.
        {"section_case_ignored", "[SeCtIoN]\nk=v\n", "sEcTiOn", "k", "v"},
        {"key_case_ignored", "[s]\nKeY=v\n", "s", "kEy", "v"},
        {"value_case_kept", "[s]\nk=MiXeD\n", "s", "k", "MiXeD"},
        {"only_ascii_letters_folded", "[\xC9t\xE9]\nk=v\n", "\xE9t\xE9", "k", ""},
        {"non_letters_not_folded", "[s@]\nk=v\n", "s`", "k", ""},

        // Repeats.
        {"repeated_section_not_merged", "[s]\na=1\n[t]\nb=x\n[s]\nb=2\n", "s", "b", ""},
        {"first_section_searched", "[s]\na=1\n[t]\nb=x\n[s]\na=2\n", "s", "a", "1"},
        {"repeat_of_other_case_not_merged", "[s]\na=1\n[ S ]\nb=2\n", "s", "b", ""},
        {"first_key_wins", "[s]\nk=1\nk=2\n", "s", "k", "1"},
        {"first_key_wins_across_case", "[s]\nK=1\n k =2\n", "s", "k", "1"},
        {"first_key_wins_when_empty", "[s]\nk=\nk=2\n", "s", "k", ""},
        {"first_key_wins_in_sixteen", ManyKeys(16), "s", "k3", "v3"},
        {"first_key_wins_after_sixteen", ManyKeys(16), "s", "k15", "v15"},
        {"key_after_sixteen", ManyKeys(16), "s", "k16", "new"},
        {"first_key_wins_in_forty", ManyKeys(40), "s", "K3", "v3"},
        {"first_key_wins_at_forty", ManyKeys(40), "s", "k39", "v39"},
        {"key_in_forty", ManyKeys(40), "s", "K27", "v27"},
        {"missing_key_in_forty", ManyKeys(40), "s", "k40", ""},
        {"key_of_next_section_after_forty", ManyKeys(40), "s", "k7", "v7"},
        {"next_section_after_forty", ManyKeys(40), "t", "k7", "other"},

        // Quotes.
        {"double_quotes_removed", "[s]\nk=\"v\"\n", "s", "k", "v"},
        {"single_quotes_removed", "[s]\nk='v'\n", "s", "k", "v"},
        {"blanks_inside_quotes_kept", "[s]\nk=\" \tv \"\n", "s", "k", " \tv "},
        {"quotes_after_trimming", "[s]\nk= \t\"v\"\t \n", "s", "k", "v"},
        {"mismatched_quotes_stay", "[s]\nk=\"v'\n", "s", "k", "\"v'"},
        {"unclosed_quote_stays", "[s]\nk=\"v\n", "s", "k", "\"v"},
        {"closing_quote_alone_stays", "[s]\nk=v\"\n", "s", "k", "v\""},
        {"lone_quote_stays", "[s]\nk=\"\n", "s", "k", "\""},
        {"empty_quotes_empty", "[s]\nk=\"\"\n", "s", "k", ""},
        {"one_pair_only", "[s]\nk='\"v\"'\n", "s", "k", "\"v\""},
        {"outer_pair_with_inner_quote", "[s]\nk=\"a\"b\"\n", "s", "k", "a\"b"},
        {"quote_then_text_stays", "[s]\nk=\"v\" x\n", "s", "k", "\"v\" x"},
        {"quotes_in_key_stay", "[s]\n\"k\"=v\n", "s", "\"k\"", "v"},
        {"quotes_in_key_not_removed", "[s]\n\"k\"=v\n", "s", "k", ""},
        {"blank_value_empty", "[s]\nk= \t\v \n", "s", "k", ""},

        // The cut comes after trimming and quote removal.
        {"cut_after_quote_removal", "[s]\nk=\"" + a799 + "\"\n", "s", "k", a799},
        {"cut_after_quote_removal_800", "[s]\nk=\"" + a799 + "b\"\n", "s", "k", a799},
        {"cut_after_trimming", "[s]\nk=  " + a799 + "  \n", "s", "k", a799},
        {"cut_keeps_inner_blank", "[s]\nk=" + std::string(798, 'a') + " b\n", "s", "k",
         std::string(798, 'a') + " "},
        {"long_quoted_unclosed_cut", "[s]\nk=\"" + a799 + "\n", "s", "k",
         std::string("\"") + std::string(798, 'a')},

        // Empty names: no lookup.
        {"empty_section_name", "[]\nk=v\n", "", "k", ""},
        {"blank_section_name", "[ ]\nk=v\n", " \t", "k", ""},
        {"empty_key_name", "[s]\n=v\n", "s", "", ""},
        {"blank_key_name", "[s]\n =v\n", "s", " \v", ""},
        {"empty_names_in_file_and_call", "[]\n=v\n", "", "", ""},
    };
}

class ProfileRule : public ::testing::TestWithParam<RuleRow>
{
};

// Runs once for each row. The answer is asked for with the same path each time, so the later asks
// also show that reading does not change the outcome.
TEST_P(ProfileRule, ReadsAsTheServiceDid)
{
    const RuleRow& row = GetParam();
    const testing::TempDir dir;
    // Only a path so far; nothing is created until the switch below. For kMissing the directory
    // stays empty.
    const std::filesystem::path file = dir.Path() / "rominfo.dat";
    switch (row.place)
    {
    case Place::kFile:
        dir.Write("rominfo.dat", row.file);
        break;
    case Place::kMissing:
        break;
    case Place::kDirectory:
        std::filesystem::create_directory(file);
        break;
    }
    EXPECT_EQ(ReadProfileValue(row.section, row.key, file), row.expected);
    // By now the first call may have left an index of this file in the process cache, so this ask
    // can take another way through the reader and must still give the same text.
    EXPECT_EQ(ReadProfileValue(row.section, row.key, file), row.expected) << "asked again";
    // Holds the naive reader to the hand-written answers as well. The comparisons with random
    // input are worth something only if both readers keep the rules, not if they merely agree.
    EXPECT_EQ(testing::NaiveReadProfileValue(row.section, row.key, file), row.expected)
        << "the naive reader";
}

// The lambda names each case after its row instead of its index, so a failure reads
// ProfileReader/ProfileRule.ReadsAsTheServiceDid/key_under_heading and a single row can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(ProfileReader, ProfileRule, ::testing::ValuesIn(RuleRows()),
                         [](const ::testing::TestParamInfo<RuleRow>& info)
                         { return std::string(info.param.name); });

TEST(ProfileReaderTest, RuleNamesAreUnique)
{
    std::vector<std::string> names;
    for (const RuleRow& row : RuleRows())
    {
        names.emplace_back(row.name);
    }
    // Sorting brings equal names side by side, which is the only place adjacent_find looks; it
    // returns end() when no two neighbours are equal.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

#ifndef _WIN32
// Permission bits are POSIX's.
TEST(ProfileReaderTest, UnreadableFileGivesEmptyText)
{
    const testing::TempDir dir;
    const auto file = dir.Write("rominfo.dat", "[s]\nk=v\n");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // Taking the permission bits away does not stop root, so the test first tries an ordinary
    // open. If that succeeds the file is still readable and the expectation below could not hold,
    // hence the skip.
    if (std::FILE* open = std::fopen(file.c_str(), "rb"))
    {
        std::fclose(open);
        GTEST_SKIP() << "this user reads files without read permission (root)";
    }
    EXPECT_EQ(ReadProfileValue("s", "k", file), "");
}
#endif

// The values of a row: each as ReadProfileValue reads it, blank and missing keys included.
TEST(ProfileReaderTest, ValuesOfOneSectionReadAsEachAlone)
{
    const testing::TempDir dir;
    const auto file = dir.Write("rominfo.dat", "[Big Race]\npl = 5 \nRS=\"90 %\"\n[Other]\npl=1\n");
    const std::string_view keys[] = {"pl", " RS", "COMMENT", " ", "PL"};
    for (const std::string_view section : {"big race", " Big Race\t", "Missing", "", " "})
    {
        SCOPED_TRACE(section);
        std::string values[std::size(keys)] = {"old", "old", "old", "old", "old"};
        ReadProfileValues(section, keys, file, values);
        for (std::size_t i = 0; i < std::size(keys); ++i)
        {
            EXPECT_EQ(values[i], ReadProfileValue(section, keys[i], file)) << keys[i];
        }
    }
    std::string fewer[1];
    ReadProfileValues("Other", keys, file, fewer);
    EXPECT_EQ(fewer[0], "1") << "as many values as there is room for";
}

TEST(ProfileReaderTest, ReadsThroughASymbolicLink)
{
    // Making a link can need a right the user lacks, on Windows above all, so this is asked first
    // and the test skipped rather than failed.
    if (!testing::CanMakeSymlinks())
    {
        GTEST_SKIP() << "symbolic links cannot be made here";
    }
    const testing::TempDir dir;
    const auto target = dir.Write("target.dat", "[s]\nk=v\n");
    const auto link = dir.Path() / "rominfo.dat";
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(ReadProfileValue("s", "k", link), "v");
    // The link itself stays and now points at nothing. The answer "v" was given a moment ago, so
    // this also shows that an earlier answer is not used once the target is gone.
    std::filesystem::remove(target);
    EXPECT_EQ(ReadProfileValue("s", "k", link), "") << "dangling link";
}

#if VANTORCL_TEST_SPECIAL_FILES
// A FIFO, a socket or a device where the info or settings file should be reads as a missing
// file, at once: an ordinary open of the FIFO would wait for ever, /dev/zero never ends.
TEST(ProfileReaderTest, NoRegularFileGivesEmptyTextAtOnce)
{
    const testing::TempDir dir;
    testing::MakeFifo(dir.Path() / "fifo.ini");
    testing::MakeSocket(dir.Path() / "socket.ini");
    std::filesystem::create_symlink(testing::kEndlessDevice, dir.Path() / "zero.ini");
    // A link to the FIFO shows that the type of the target decides, not that of the link; zero.ini
    // does the same for a device.
    std::filesystem::create_symlink(dir.Path() / "fifo.ini", dir.Path() / "link-to-fifo.ini");
    for (const char* name : {"fifo.ini", "socket.ini", "zero.ini", "link-to-fifo.ini"})
    {
        SCOPED_TRACE(name);
        // The real check is that the call returns at all: a reader that opened the FIFO and
        // waited, or read the device to its end, would hang here instead of failing.
        EXPECT_EQ(ReadProfileValue("SETTINGS", "clversion", dir.Path() / name), "");
    }
}
#endif

// --- Freshness: every call sees the file as it is then.

class ProfileFreshness : public ::testing::Test
{
protected:
    // Each call writes the same name again, so within one test the path stays the same and only
    // the contents differ.
    std::filesystem::path Write(const std::string& bytes) const
    {
        return m_dir.Write("rominfo.dat", bytes);
    }
    // Goes through the full public call with a freshly built path; the fixture keeps no text of
    // its own that could hide an old answer. The section is always "s".
    std::string Read(std::string_view key = "k") const
    {
        return ReadProfileValue("s", key, m_dir.Path() / "rominfo.dat");
    }

    // GoogleTest makes a new fixture object for each test, so each starts with a directory of its
    // own and no rominfo.dat in it.
    testing::TempDir m_dir;
};

TEST_F(ProfileFreshness, EditKeepingTheSizeIsSeenAtOnce)
{
    // Written in place and read back at once, many times over: most of these edits keep the
    // inode and the size and land within the same tick of the timestamp clock.
    for (int i = 0; i < 300; ++i)
    {
        // Eight equal letters, "aaaaaaaa", then "bbbbbbbb" and so on, back to 'a' at i = 26. Every
        // file is 15 bytes long and differs from the one before it, so an answer kept from the
        // last edit shows at once.
        const std::string value(8, static_cast<char>('a' + i % 26));
        Write("[s]\nk=" + value + "\n");
        EXPECT_EQ(Read(), value) << "edit " << i;
    }
}

TEST_F(ProfileFreshness, EditAfterCachedReadsIsSeen)
{
    Write("[s]\nk=old\n");
    for (int i = 0; i < 1000; ++i)
    {
        // ASSERT ends the test at the first wrong answer instead of reporting up to a thousand.
        ASSERT_EQ(Read(), "old");
    }
    // The first edit changes the size from 10 bytes to 12, the second brings it back to 10. A
    // check that compared only with the size of the first version would take the last file for the
    // old one.
    Write("[s]\nk=newer\n");
    EXPECT_EQ(Read(), "newer");
    Write("[s]\nk=new\n");
    EXPECT_EQ(Read(), "new");
}

// A tool that puts the write time back after an edit of the same size (an archiver, a copy
// that keeps times) leaves the size and the write time as they were, and the index is trusted
// by then; the change time, which only the system sets, still tells.
TEST_F(ProfileFreshness, SameSizeEditWithItsWriteTimePutBackIsSeen)
{
    const auto file = Write("[s]\nk=old\n");
    const testing::SavedWriteTime written(file);
    // Trusted once the same stamp has been seen for longer than the racy window: a read
    // then finds it without reading the bytes again.
    testing::CountingFileAccess access;
    const profile::ScopedProfileAccess counted(access);
    EXPECT_EQ(Read(), "old");
    bool trusted = false;
    for (int i = 0; i < 100 && !trusted; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::uint64_t reads = access.reads;
        EXPECT_EQ(Read(), "old");
        trusted = access.reads == reads;
    }
    ASSERT_TRUE(trusted);
    Write("[s]\nk=new\n");
    written.PutBack();
    ASSERT_EQ(testing::SavedWriteTime(file), written);
    EXPECT_EQ(Read(), "new");
}

TEST_F(ProfileFreshness, ReplacementByRenameIsSeen)
{
    const auto file = Write("[s]\nk=old\n");
    EXPECT_EQ(Read(), "old");
    for (int i = 0; i < 50; ++i)
    {
        // An editor's save: a new file beside the old one, renamed over it (same size).
        const std::string value = std::string("n") + std::to_string(100 + i);
        // The values run from "n100" to "n149", always four characters, so one save has the size
        // of the next and only the identity and times of the file can differ.
        const auto saved = m_dir.Write("rominfo.dat.tmp", "[s]\nk=" + value + "\n");
        std::filesystem::rename(saved, file);
        EXPECT_EQ(Read(), value) << "save " << i;
    }
}

TEST_F(ProfileFreshness, DeletionIsSeen)
{
    const auto file = Write("[s]\nk=v\n");
    EXPECT_EQ(Read(), "v");
    std::filesystem::remove(file);
    EXPECT_EQ(Read(), "");
    // The name comes back after the reader has seen it missing, so a remembered "no such file"
    // must not stick either.
    Write("[s]\nk=back\n");
    EXPECT_EQ(Read(), "back");
}

TEST_F(ProfileFreshness, FileTurnedIntoDirectoryIsSeen)
{
    const auto file = Write("[s]\nk=v\n");
    EXPECT_EQ(Read(), "v");
    // create_directory does not replace a file, so the name has to be free first.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(Read(), "");
}

TEST_F(ProfileFreshness, TruncationIsSeen)
{
    Write("[s]\nk=v\n");
    EXPECT_EQ(Read(), "v");
    // An empty file is a valid file without sections; the key read a moment ago must be gone with
    // the bytes.
    Write("");
    EXPECT_EQ(Read(), "");
}

TEST_F(ProfileFreshness, ChangeToUtf16AndBackIsSeen)
{
    Write("[s]\nk=v\n");
    EXPECT_EQ(Read(), "v");
    // The euro sign is one UTF-16 unit and one byte, 0x80, in the answer. The encoding is thus
    // judged anew for each version of the file, not kept from the first read.
    Write(Utf16Le(u"[s]\nk=\u20AC\n"));
    EXPECT_EQ(Read(), "\x80");
    Write(Utf16Le(u"[s]\nk=\u2026\n")); // same size
    EXPECT_EQ(Read(), "\x85");
    Write("\xEF\xBB\xBF[s]\nk=w\n");
    EXPECT_EQ(Read(), "w");
}

TEST_F(ProfileFreshness, ManyFilesBeyondTheCacheStayRight)
{
    // Each file holds its own number as value, so an answer taken from the entry of another file
    // shows. Asking in the same order in each round is hard on a cache with fewer than 40 places
    // that drops the oldest entry: a file's entry is gone by the time its turn comes again.
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 40; ++i)
    {
        files.push_back(m_dir.Write(std::string("f") + std::to_string(i) + ".ini",
                                    "[s]\nk=" + std::to_string(i) + "\n"));
    }
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 40; ++i)
        {
            EXPECT_EQ(ReadProfileValue("s", "k", files[i]), std::to_string(i))
                << "round " << round << " file " << i;
        }
    }
    // Same size as before, "k=0" against "k=x", after many other files were read in between.
    m_dir.Write("f0.ini", "[s]\nk=x\n");
    EXPECT_EQ(ReadProfileValue("s", "k", files[0]), "x");
}

TEST_F(ProfileFreshness, SameFileThroughTwoPathsAgrees)
{
    Write("[s]\nk=v\n");
    // The path with "." in it compares unequal to the plain one, since std::filesystem compares
    // paths by their elements without looking at the disk. A cache keyed by path may so hold two
    // entries for one file, and an edit must be seen through both.
    const auto other = m_dir.Path() / "." / "rominfo.dat";
    EXPECT_EQ(ReadProfileValue("s", "k", other), "v");
    Write("[s]\nk=w\n");
    EXPECT_EQ(Read(), "w");
    EXPECT_EQ(ReadProfileValue("s", "k", other), "w");
}

// Puts `from` in the place of `to` in one step. Windows may refuse while another handle has
// `to` open (Wine always does, whatever the handle shares), so a writer there tries again.
void ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to)
{
#ifdef _WIN32
    // The overload with an error code does not throw, which lets a refusal count as one failed
    // attempt. The last error is kept outside the loop for the exception thrown when all attempts
    // are used up.
    std::error_code error;
    for (int attempt = 0; attempt < 1'000'000; ++attempt)
    {
        std::filesystem::rename(from, to, error);
        if (!error)
        {
            return;
        }
        // Gives a reader thread the chance to run and close its handle before the next attempt.
        std::this_thread::yield();
    }
    throw std::filesystem::filesystem_error("cannot replace", from, to, error);
#else
    std::filesystem::rename(from, to);
#endif
}

TEST_F(ProfileFreshness, ThreadsReadingWhileTheFileChangesGetWholeValues)
{
    Write("[s]\nk=aaaa\nj=1\n");
    // Shared by reference with the reader threads, so both are atomic, and all threads must be
    // joined before these locals go out of scope.
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
    {
        readers.emplace_back(
            [&]
            {
                // Reads as fast as it can until told to stop. The two reads of a pass may see
                // different versions of the file, so they are judged apart; j is "1" in both
                // versions. Errors are counted rather than reported here, and the main thread
                // checks the sum.
                while (!stop)
                {
                    const std::string value = Read();
                    // An atomic rename below: each read sees one version or the other.
                    if (value != "aaaa" && value != "bbbb")
                    {
                        ++bad;
                    }
                    if (Read("j") != "1")
                    {
                        ++bad;
                    }
                }
            });
    }
    for (int i = 0; i < 200; ++i)
    {
        const auto saved =
            m_dir.Write("next.tmp", i % 2 ? "[s]\nk=aaaa\nj=1\n" : "[s]\nk=bbbb\nj=1\n");
        ReplaceWith(saved, m_dir.Path() / "rominfo.dat");
    }
    stop = true;
    for (std::thread& reader : readers)
    {
        reader.join();
    }
    EXPECT_EQ(bad, 0);
}

// --- Robustness: odd bytes and large files.

TEST(ProfileRobustness, NulBytesAreOrdinary)
{
    const testing::TempDir dir;
    const auto file = dir.Write("rominfo.dat", "[a\0b]\nk\0=x\0y\0\n[a]\nk=z\n"s);
    // A reader that treated names as C strings would take the first heading for "a" and confuse
    // the two sections. The three asks tell them apart: the NUL is part of the section name, the
    // key and the value, and "k\0" is not the same key as "k".
    EXPECT_EQ(ReadProfileValue("a\0b"s, "k\0"s, file), "x\0y\0"s);
    EXPECT_EQ(ReadProfileValue("a", "k", file), "z");
    EXPECT_EQ(ReadProfileValue("a", "k\0"s, file), "");
}

TEST(ProfileRobustness, BinaryJunkAgreesWithTheNaiveReader)
{
    const testing::TempDir dir;
    // A fixed seed gives the same junk and the same questions on every run, so a failure can be
    // repeated.
    std::mt19937 random(20240607);
    for (int round = 0; round < 20; ++round)
    {
        std::string junk(std::size_t{64} * 1024, '\0');
        for (char& c : junk)
        {
            c = static_cast<char>(random());
        }
        // Rounds 1, 5, 9, 13 and 17 start with the UTF-16 little-endian mark, so the same kind of
        // junk also goes through the decoding, lone surrogates included.
        if (round % 4 == 1)
        {
            junk.replace(0, 2, "\xFF\xFE");
        }
        const auto file = dir.Write("junk.dat", junk);
        for (int ask = 0; ask < 20; ++ask)
        {
            // Ask for names that occur in the junk: the bytes after a random '['.
            const std::size_t at = junk.find('[', random() % junk.size());
            // One to three bytes after the bracket. If no '[' follows the random start, "x" is
            // asked for instead. A bracket in the last byte is fine too: substr at the very end
            // gives an empty name.
            const std::string section =
                at == std::string::npos ? "x" : junk.substr(at + 1, random() % 3 + 1);
            const std::string key(1, static_cast<char>(random()));
            EXPECT_EQ(ReadProfileValue(section, key, file),
                      testing::NaiveReadProfileValue(section, key, file));
        }
    }
}

TEST(ProfileRobustness, TenMegabytesWithoutLineEnd)
{
    const testing::TempDir dir;
    const std::string big(10'000'000, 'x');
    // The heading is the whole file, so its section exists but has no keys. The name asked for is
    // as long as the heading, so nothing may cut names short the way values are cut.
    const auto heading = dir.Write("heading.dat", "[" + big + "]");
    EXPECT_EQ(ReadProfileValue(big, "k", heading), "");
    const auto key = dir.Write("key.dat", "[s]\n" + big + "=" + big);
    // Key and value are both ten million bytes; the key must match in full while the value comes
    // back cut to the limit.
    EXPECT_EQ(ReadProfileValue("s", big, key), big.substr(0, kMaxProfileValueLength));
    const auto value = dir.Write("value.dat", "[s]\nk=" + big);
    EXPECT_EQ(ReadProfileValue("s", "k", value), big.substr(0, kMaxProfileValueLength));
    // A key line before any heading belongs to no section, however long it is.
    const auto unnamed = dir.Write("unnamed.dat", "k=" + big);
    EXPECT_EQ(ReadProfileValue("s", "k", unnamed), "");
    const auto comment = dir.Write("comment.dat", ";" + big);
    EXPECT_EQ(ReadProfileValue("s", "k", comment), "");
}

TEST(ProfileRobustness, TenMegabytesOfLineEndsAndHeadings)
{
    const testing::TempDir dir;
    // Ten million empty lines come before the heading, so a reader that recursed or did much work
    // for each line would show it here.
    const auto crs = dir.Write("cr.dat", std::string(10'000'000, '\r') + "[s]\rk=v");
    EXPECT_EQ(ReadProfileValue("s", "k", crs), "v");
    const auto mixed = dir.Write("crlf.dat", std::string(5'000'000, '\n') +
                                                 std::string(5'000'000, '\r') + "[s]\nk=v");
    EXPECT_EQ(ReadProfileValue("s", "k", mixed), "v");
    std::string headings;
    for (int i = 0; i < 1'000'000; ++i)
    {
        headings.append("[").append(std::to_string(i)).append("]\r");
    }
    // Only the last heading, [999999], has a key after it. Section "5" exists but is closed at
    // once by [6], so its answer is empty.
    const auto many = dir.Write("headings.dat", headings + "k=v");
    EXPECT_EQ(ReadProfileValue("999999", "k", many), "v");
    EXPECT_EQ(ReadProfileValue("5", "k", many), "");
}

TEST(ProfileRobustness, HundredMegabyteFile)
{
    const testing::TempDir dir;
    std::string bytes(100'000'000, ';');
    bytes += "\n[s]\nk=v";
    // Line feeds at 1,000, 2,000 and so on up to 99,999,000 make 99,999 line ends, and the
    // appended "\n" closes the last line. Every line still starts with ';', so the one heading
    // comes after all of them.
    for (std::size_t i = 1'000; i < 100'000'000; i += 1'000)
    {
        bytes[i] = '\n'; // 100,000 comment lines
    }
    const auto file = dir.Write("big.dat", bytes);
    // Gives the test's own 100 MB back before the reader needs memory for the file. clear() alone
    // keeps the capacity; shrink_to_fit() asks for its release.
    bytes.clear();
    bytes.shrink_to_fit();
    EXPECT_EQ(ReadProfileValue("s", "k", file), "v");
    EXPECT_EQ(ReadProfileValue("s", "k", file), "v");
}

} // namespace
} // namespace vantorcl
