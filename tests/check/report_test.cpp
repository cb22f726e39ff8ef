// The JSON document and the quoting of names, exactly.

#include "check/report.h"

#include <gtest/gtest.h>

#include <string>

#include "check/text_bytes.h"
#include "tests/check/check_test_support.h"
#include "tests/support/temp_dir.h"

namespace vantorcl::check
{
namespace
{

using namespace std::string_literals;

// With nothing to report, "findings" and "kinds" are still present as empty lists on one line. The
// whole output is compared, so a change of spacing, key order or the last newline fails here.
TEST(JsonReportTest, CleanDirectory)
{
    vantorcl::testing::TempDir dir;
    dir.Write("romdb.dat", "Alpha\r\n");
    dir.Write("rominfo.dat", "[Alpha]\r\nMICROCODE=M\r\npl=0\r\nRS=1%\r\nCOMMENT=c\r\n");
    dir.Write("vantorcl.ini", "[SETTINGS]\r\nclversion=2\r\nfirstime=1\r\n");
    // The format is joined to its option with "=" and comes before the directory here; the next
    // test puts the directory first and gives the format as an argument of its own, so both forms
    // are covered.
    const testing::CheckRun run = testing::RunIn(dir, {"--format=json", dir.Path().string()});
    EXPECT_EQ(run.out, "{\n"
                       "  \"findings\": [],\n"
                       "  \"kinds\": [],\n"
                       "  \"counts\": {\"names\": 1, \"sections\": 1, \"errors\": 0, "
                       "\"warnings\": 0, \"notes\": 0, \"ignored\": 0}\n"
                       "}\n");
    EXPECT_EQ(run.status, 0);
}

TEST(JsonReportTest, FindingsWithNamesNullLinesAndBytesThatAreNotUtf8)
{
    vantorcl::testing::TempDir dir;
    // A Windows-1252 name with a tab, its section found; a repeated key; no settings file.
    dir.Write("romdb.dat", "\tCaf\xE9 \"1\"\r\n");
    dir.Write("rominfo.dat",
              "[\tCaf\xE9\"1\"]\r\nMICROCODE=M\r\nMICROCODE=N\r\npl=0\r\nRS=1%\r\nCOMMENT=c\r\n");
    const testing::CheckRun run =
        testing::RunIn(dir, {dir.Path().string(), "--format", "json", "--ignore=settings"});
    EXPECT_EQ(
        run.out,
        "{\n"
        "  \"findings\": [\n"
        "    {\"file\": \"romdb.dat\", \"line\": 1, \"severity\": \"warning\", \"id\": "
        "\"read-differently-on-windows\", \"message\": \"\\\"\\\\tCaf\xC3\xA9 "
        "\\\\\\\"1\\\\\\\"\\\" "
        "gives section \\\"\\\\tCaf\xC3\xA9\\\\\\\"1\\\\\\\"\\\" with a tab or vertical tab at an "
        "end: " +
            std::string(testing::kWindowsReading.blankTrimmed) +
            "\", \"names\": [\"\\tCaf\xC3\xA9 \\\"1\\\"\", \"\\tCaf\xC3\xA9\\\"1\\\"\"]},\n"
            "    {\"file\": \"rominfo.dat\", \"line\": 3, \"severity\": \"error\", \"id\": "
            "\"repeated-key\", \"message\": \"key \\\"MICROCODE\\\" again in section "
            "\\\"Caf\xC3\xA9\\\\\\\"1\\\\\\\"\\\" (first on line 2): this line is ignored\", "
            "\"names\": [\"Caf\xC3\xA9\\\"1\\\"\", \"MICROCODE\"]}\n"
            "  ],\n"
            "  \"kinds\": [{\"id\": \"read-differently-on-windows\", \"severity\": \"warning\", "
            "\"count\": 1, \"shown\": 1}, {\"id\": \"repeated-key\", \"severity\": \"error\", "
            "\"count\": 1, \"shown\": 1}],\n"
            "  \"counts\": {\"names\": 1, \"sections\": 1, \"errors\": 1, \"warnings\": 1, "
            "\"notes\": 0, \"ignored\": 1}\n"
            "}\n");
    EXPECT_EQ(run.status, 1);
}

// The encoding is chosen for the whole text, never byte by byte. In C3 A9 FF the last byte cannot
// be UTF-8, so C3 A9 is no longer one é but two Windows-1252 letters, and each of the three bytes
// comes out as two.
TEST(JsonStringTest, Utf8PassesAndOtherBytesAreReadAsWindows1252)
{
    struct Case
    {
        const char* name;
        // A std::string and not a char pointer, since one case starts with a zero byte; its
        // literal needs the s suffix to keep the length.
        std::string bytes;
        std::string json;
    };
    const Case cases[] = {
        {"ASCII", "abc", "\"abc\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line ends and tab", "\r\n\t", "\"\\r\\n\\t\""},
        {"other control bytes", "\0\x01\x1F\x7F"s, "\"\\u0000\\u0001\\u001f\\u007f\""},
        {"valid UTF-8 as it is", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        {"Windows-1252 letters and the euro", "\xE9\x80", "\"\xC3\xA9\xE2\x82\xAC\""},
        {"a byte 1252 leaves undefined is its C1 control", "\x81", "\"\\u0081\""},
        {"one bad byte makes the whole text 1252", "\xC3\xA9\xFF", "\"\xC3\x83\xC2\xA9\xC3\xBF\""},
        {"an overlong form is not UTF-8", "\xC0\xAF", "\"\xC3\x80\xC2\xAF\""},
        {"a surrogate is not UTF-8", "\xED\xA0\x80", "\"\xC3\xAD\xC2\xA0\xE2\x82\xAC\""},
        {"a cut character is not UTF-8", "\xE2\x82", "\"\xC3\xA2\xE2\x80\x9A\""},
        {"a byte-order mark at the start is kept, escaped", "\xEF\xBB\xBF\xEF\xBB\xBFName",
         "\"\\ufeff\\ufeffName\""},
        {"a byte-order mark further on is a character", "a\xEF\xBB\xBF", "\"a\xEF\xBB\xBF\""},
        {"the bytes of a mark in Windows-1252 text are letters", "\xEF\xBB\xBF\xE9",
         "\"\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA9\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonString(c.bytes), c.json);
    }
}

std::string Repeated(std::string_view text, std::size_t times)
{
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
    {
        repeated += text;
    }
    return repeated;
}

TEST(QuotedNameTest, OneLineWhateverTheNameHolds)
{
    struct Case
    {
        std::string bytes;
        std::string quoted;
    };
    const Case cases[] = {
        {"Big Race 64 (U) [!]", "\"Big Race 64 (U) [!]\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\t\v", "\"\\t\\v\""},
        {"\0\x1B\x7F"s, "\"\\x00\\x1B\\x7F\""},
        {"\xE9\xC3\xA9", "\"\xE9\xC3\xA9\""},
        // Up to 100 bytes whole; a longer text by its first 60 bytes and its length, a UTF-8
        // character not cut, every byte escaped as in a short one.
        {std::string(100, 'a'), "\"" + std::string(100, 'a') + "\""},
        {std::string(101, 'a'), "\"" + std::string(60, 'a') + "\"... (101 bytes)"},
        {std::string(std::size_t{16} * 1024 * 1024, '\0'),
         "\"" + Repeated("\\x00", 60) + "\"... (16777216 bytes)"},
        {std::string(59, 'a') + "\xC3\xA9" + std::string(100, 'b'),
         "\"" + std::string(59, 'a') + "\"... (161 bytes)"},
        {std::string(58, 'a') + "\xF0\x9F\x98\x80" + std::string(100, 'b'),
         "\"" + std::string(58, 'a') + "\"... (162 bytes)"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(QuotedName(c.bytes), c.quoted) << c.bytes.size() << " bytes";
    }
}

} // namespace
} // namespace vantorcl::check
