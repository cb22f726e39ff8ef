// A program directory made like a real list of thousands of ROMs, in small: most levels left
// empty (not rated), most headings with a ']' inside their names, a UTF-16LE info file beside
// a UTF-8 list. What a list maker first looks at there: the count of each kind, and the
// summary view with the first finding of each.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/check/check_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16le_file.h"

namespace vantorcl::check
{
namespace
{

using Lines = std::vector<std::string>;

constexpr int kTagged = 30;     // names 0-29: "Game 00 (U) [!]", headings "[Game00(U)[!]]"
constexpr int kPlain = 30;      // names 30-59: "Game 30 (E)"
constexpr int kOutOfScale = 57; // the one real fault among the levels: pl=7

class LargeListTest : public ::testing::Test
{
protected:
    LargeListTest()
    {
        std::string list;
        std::string info; // Windows-1252 here, UTF-16LE in the file
        for (int i = 0; i < kTagged + kPlain; ++i)
        {
            char number[3];
            std::snprintf(number, sizeof number, "%02d", i);
            const std::string tag = i < kTagged ? "(U) [!]" : "(E)";
            const std::string sectionTag = i < kTagged ? "(U)[!]" : "(E)";
            list += "Game " + std::string(number) + " " + tag + "\r\n";
            // Two levels in three left empty, as real lists leave a game not rated.
            const std::string level = i == kOutOfScale ? "7" : i % 3 == 0 ? "4" : "";
            info += "[Game" + std::string(number) + sectionTag +
                    "]\r\nMICROCODE=F3D\r\npl=" + level + "\r\nRS=100%\r\nCOMMENT=\r\n";
        }
        for (const char digit : {'1', '2', '3'})
        {
            list += std::string("Caf\xC3\xA9 Racer ") + digit + " (F)\r\n";
            info += std::string("[Caf\xE9Racer") + digit +
                    "(F)]\r\nMICROCODE=F3D\r\npl=3\r\nRS=90%\r\nCOMMENT=\r\n";
        }
        m_dir.Write("romdb.dat", list);
        m_dir.Write("rominfo.dat", vantorcl::testing::Utf16LeFromLatin1(info));
        m_dir.Write("vantorcl.ini", "[SETTINGS]\r\nclversion=2.0\r\nfirstime=0\r\n");
    }

    testing::CheckRun Run(std::vector<std::string> args)
    {
        args.push_back(m_dir.Path().string());
        return testing::RunIn(m_dir, args);
    }

    vantorcl::testing::TempDir m_dir;
};

const std::string kFirstEmpty =
    "rominfo.dat:8: note: pl of section \"Game01(U)[!]\" is empty: the row shows no level "
    "[level-empty]";
const std::string kFirstHeading =
    std::string("rominfo.dat:1: warning: heading \"[Game00(U)[!]]\" names section "
                "\"Game00(U)[!]\" ") +
    testing::kWindowsReading.viewerBut + "\"Game00(U)[!\"" + testing::kWindowsReading.windows +
    ", which ends the name at the first \"]\" [read-differently-on-windows]";
const std::string kFirstMismatch =
    "romdb.dat:61: warning: \"Caf\xC3\xA9 Racer 1 (F)\" is UTF-8, but rominfo.dat is UTF-16LE, "
    "whose texts are read as Windows-1252 (as on Windows): the name cannot reach its section on "
    "line 301, so its row shows no values; save rominfo.dat as UTF-8 (without a byte-order "
    "mark), or romdb.dat as Windows-1252 [encoding-mismatch]";
const std::string kOutOfScaleLine = "rominfo.dat:288: warning: pl \"7\" of section \"Game57(E)\" "
                                    "is not a level of the scale 0 to 5 [level-out-of-scale]";
const std::string kTotals = "63 names, 63 sections: 0 errors, 34 warnings, 40 notes";

TEST_F(LargeListTest, TheReportEndsWithTheCountOfEachKindTheMostFrequentFirst)
{
    const testing::CheckRun run = Run({});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 40U + 30U + 3U + 1U + 4U + 1U);
    EXPECT_EQ(Lines(run.lines.end() - 5, run.lines.end()),
              (Lines{"level-empty: 40 notes", "read-differently-on-windows: 30 warnings",
                     "encoding-mismatch: 3 warnings", "level-out-of-scale: 1 warning", kTotals}));
    // Each UTF-8 name gets the finding that names the cause, and nothing else does: no
    // section is missing or unreached.
    EXPECT_EQ(run.lines[0], kFirstMismatch);
    EXPECT_EQ(run.out.find("[missing-section]"), std::string::npos);
    EXPECT_EQ(run.out.find("[unreached-section]"), std::string::npos);
}

TEST_F(LargeListTest, TheSummaryViewShowsTheCountsWithTheFirstFindingOfEach)
{
    const testing::CheckRun run = Run({"--summary"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines,
              (Lines{"level-empty: 40 notes, the first:", kFirstEmpty,
                     "read-differently-on-windows: 30 warnings, the first:", kFirstHeading,
                     "encoding-mismatch: 3 warnings, the first:", kFirstMismatch,
                     "level-out-of-scale: 1 warning, the first:", kOutOfScaleLine, kTotals}));

    // In JSON: the first finding of each kind, in the order of the counts.
    const testing::CheckRun json = Run({"--summary", "--format=json"});
    EXPECT_EQ(json.status, 1);
    ASSERT_EQ(json.lines.size(), 10U);
    const char* const ids[] = {"level-empty", "read-differently-on-windows", "encoding-mismatch",
                               "level-out-of-scale"};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NE(json.lines[2 + i].find(std::string("\"id\": \"") + ids[i] + "\""),
                  std::string::npos)
            << json.lines[2 + i];
    }
    EXPECT_EQ(json.lines[7],
              "  \"kinds\": [{\"id\": \"level-empty\", \"severity\": \"note\", \"count\": 40, "
              "\"shown\": 1}, {\"id\": \"read-differently-on-windows\", \"severity\": \"warning\", "
              "\"count\": 30, \"shown\": 1}, {\"id\": \"encoding-mismatch\", \"severity\": "
              "\"warning\", \"count\": 3, \"shown\": 1}, {\"id\": \"level-out-of-scale\", "
              "\"severity\": \"warning\", \"count\": 1, \"shown\": 1}],");
    EXPECT_EQ(json.lines[8], "  \"counts\": {\"names\": 63, \"sections\": 63, \"errors\": 0, "
                             "\"warnings\": 34, \"notes\": 40, \"ignored\": 0}");
}

// The empty levels are silenced on their own: the level that is out of scale still shows,
// and the other way round.
TEST_F(LargeListTest, EmptyLevelsAndLevelsOutOfScaleAreSilencedApart)
{
    const testing::CheckRun withoutEmpty = Run({"--summary", "--ignore=level-empty"});
    EXPECT_EQ(withoutEmpty.lines,
              (Lines{"read-differently-on-windows: 30 warnings, the first:", kFirstHeading,
                     "encoding-mismatch: 3 warnings, the first:", kFirstMismatch,
                     "level-out-of-scale: 1 warning, the first:", kOutOfScaleLine,
                     "63 names, 63 sections: 0 errors, 34 warnings (40 ignored)"}));

    const testing::CheckRun withoutScale =
        Run({"--summary", "--ignore=level-out-of-scale,read-differently-on-windows"});
    EXPECT_EQ(withoutScale.lines,
              (Lines{"level-empty: 40 notes, the first:", kFirstEmpty,
                     "encoding-mismatch: 3 warnings, the first:", kFirstMismatch,
                     "63 names, 63 sections: 0 errors, 3 warnings, 40 notes (31 ignored)"}));
}

} // namespace
} // namespace vantorcl::check
