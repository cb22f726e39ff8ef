// One small program directory per finding: the exact lines the checker prints for it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/check/check_test_support.h"
#include "tests/support/temp_dir.h"

namespace vantorcl::check
{
namespace
{

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// A program directory that gives no finding: one ROM with its four values, and settings.
const std::string kList = "Alpha (U)\r\n";
const std::string kInfo = "[Alpha(U)]\r\n"
                          "MICROCODE=M1\r\n"
                          "pl=5\r\n"
                          "RS=100%\r\n"
                          "COMMENT=Fine.\r\n";
const std::string kSettings = "[SETTINGS]\r\nclversion=1.0\r\nfirstime=0\r\n";

std::string InfoFor(const std::string& section, const std::string& level = "5")
{
    return "[" + section + "]\r\nMICROCODE=M1\r\npl=" + level + "\r\nRS=100%\r\nCOMMENT=Fine.\r\n";
}

struct Case
{
    const char* name;
    std::string list = kList;
    std::string info = kInfo;
    std::string settings = kSettings;
    // Where each file is written; an empty name leaves the file out.
    std::string listName = "romdb.dat";
    std::string infoName = "rominfo.dat";
    std::string settingsName = "vantorcl.ini";
    std::vector<std::pair<std::string, std::string>> otherFiles = {};
    Lines lines = {}; // the report, summary line included
};

const std::string kSummary = "1 name, 1 section: 0 errors, 0 warnings";

const Case kCases[] = {
    {.name = "clean", .lines = {kSummary}},
    {.name = "a value of exactly 799 bytes is whole",
     .info = "[Alpha(U)]\r\nMICROCODE=M1\r\npl=5\r\nRS=100%\r\nCOMMENT=" + std::string(799, 'c') +
             "\r\n",
     .lines = {kSummary}},
    {.name = "a byte-order mark before a comment loses nothing",
     .info = "\xEF\xBB\xBF; made by hand\r\n" + kInfo,
     .lines = {kSummary}},
    {.name = "8-bit text alone is not mixed",
     .list = "Caf\xE9 (E)\r\n",
     .info = InfoFor("Caf\xE9(E)"),
     .lines = {kSummary}},

    // missing-section
    {.name = "missing-section",
     .list = "Alpha (U)\r\nBeta (E)\r\n",
     .lines = {"romdb.dat:2: warning: no section \"Beta(E)\" in rominfo.dat for \"Beta (E)\": its "
               "row shows no values [missing-section]",
               "2 names, 1 section: 0 errors, 1 warning"}},
    {.name = "missing-section: the empty section name",
     .list = "Alpha (U)\r\n _ \r\n",
     .lines = {"romdb.dat:2: warning: \" _ \" gives the empty section name: its row shows no "
               "values [missing-section]",
               "2 names, 1 section: 0 errors, 1 warning"}},
    {.name = "missing-section: no info file",
     .infoName = "",
     .lines = {"rominfo.dat: warning: cannot be read: no name of the list has values "
               "[missing-section]",
               "1 name, 0 sections: 0 errors, 1 warning"}},

    // missing-key
    {.name = "missing-key",
     .info = "[Alpha(U)]\r\nMICROCODE=M1\r\npl=5\r\n",
     .lines = {"rominfo.dat:1: warning: section \"Alpha(U)\" has no RS, COMMENT: its row shows "
               "nothing there [missing-key]",
               "1 name, 1 section: 0 errors, 1 warning"}},

    // unreached-section
    {.name = "unreached-section",
     .info = kInfo + "\r\n[Gamma]\r\npl=1\r\n",
     .lines = {"rominfo.dat:7: warning: section \"Gamma\" is reached by no name in romdb.dat "
               "[unreached-section]",
               "1 name, 2 sections: 0 errors, 1 warning"}},

    // section-collision
    {.name = "section-collision: spaces and underscores",
     .list = "Alpha (U)\r\nAlpha_(U)\r\n",
     .lines = {"romdb.dat:2: warning: \"Alpha_(U)\" reads the same section \"Alpha(U)\" as "
               "\"Alpha (U)\" on line 1: both rows show the same values [section-collision]",
               "2 names, 1 section: 0 errors, 1 warning"}},
    {.name = "section-collision: letter case",
     .list = "Alpha (U)\r\n\r\nALPHA (u)\r\n",
     .lines = {"romdb.dat:3: warning: \"ALPHA (u)\" reads the same section \"Alpha(U)\" as "
               "\"Alpha (U)\" on line 1: both rows show the same values [section-collision]",
               "2 names, 1 section: 0 errors, 1 warning"}},

    // duplicate-name
    {.name = "duplicate-name",
     .list = "Alpha (U)\r\nAlpha (U)\r\n",
     .lines = {"romdb.dat:2: warning: \"Alpha (U)\" again (first on line 1): two rows "
               "[duplicate-name]",
               "2 names, 1 section: 0 errors, 1 warning"}},

    // repeated-section, repeated-key
    {.name = "repeated-section",
     .info = kInfo + "[ALPHA(U)]\r\npl=1\r\n",
     .lines = {"rominfo.dat:6: error: section \"ALPHA(U)\" again (first on line 1): no key under "
               "this heading is ever read [repeated-section]",
               "1 name, 1 section: 1 error, 0 warnings"}},
    {.name = "repeated-key",
     .info = "[Alpha(U)]\r\nMICROCODE=M1\r\npl=5\r\nPL=4\r\nRS=100%\r\nCOMMENT=Fine.\r\n",
     .lines = {"rominfo.dat:4: error: key \"PL\" again in section \"Alpha(U)\" (first on line 3): "
               "this line is ignored [repeated-key]",
               "1 name, 1 section: 1 error, 0 warnings"}},

    // value-cut
    {.name = "value-cut",
     .info = "[Alpha(U)]\r\nMICROCODE=M1\r\npl=5\r\nRS=100%\r\nCOMMENT=" + std::string(800, 'c') +
             "\r\n",
     .lines = {"rominfo.dat:5: error: COMMENT of section \"Alpha(U)\" is 800 bytes long: it "
               "shows cut to its first 799 [value-cut]",
               "1 name, 1 section: 1 error, 0 warnings"}},

    // level-out-of-scale
    {.name = "level-out-of-scale",
     .info = InfoFor("Alpha(U)", "6"),
     .lines = {"rominfo.dat:3: warning: pl \"6\" of section \"Alpha(U)\" is not a level of the "
               "scale 0 to 5 [level-out-of-scale]",
               "1 name, 1 section: 0 errors, 1 warning"}},
    {.name = "level-out-of-scale: empty, and two digits",
     .list = "Alpha (U)\r\nBeta (U)\r\n",
     .info = InfoFor("Alpha(U)", "") + InfoFor("Beta(U)", "05"),
     .lines = {"rominfo.dat:3: warning: pl \"\" of section \"Alpha(U)\" is not a level of the "
               "scale 0 to 5 [level-out-of-scale]",
               "rominfo.dat:8: warning: pl \"05\" of section \"Beta(U)\" is not a level of the "
               "scale 0 to 5 [level-out-of-scale]",
               "2 names, 2 sections: 0 errors, 2 warnings"}},

    // read-differently-on-windows
    {.name = "read-differently-on-windows: a ']' inside a heading's name",
     .list = "Alpha (U) [!]\r\n",
     .info = InfoFor("Alpha(U)[!]"),
     .lines = {"rominfo.dat:1: warning: heading \"[Alpha(U)[!]]\" names section \"Alpha(U)[!]\" "
               "here but \"Alpha(U)[!\" on Windows, which ends the name at the first \"]\" "
               "[read-differently-on-windows]",
               "1 name, 1 section: 0 errors, 1 warning"}},
    {.name = "read-differently-on-windows: a byte-order mark before the first heading",
     .info = "\xEF\xBB\xBF" + kInfo,
     .lines = {"rominfo.dat:1: warning: a UTF-8 byte-order mark stands before the heading of "
               "section \"Alpha(U)\": Windows reads the mark as part of the line and loses the "
               "section [read-differently-on-windows]",
               "1 name, 1 section: 0 errors, 1 warning"}},
    {.name = "read-differently-on-windows: a tab at an end of the section name",
     .list = "\tAlpha (U)\r\n",
     .lines = {"romdb.dat:1: warning: \"\\tAlpha (U)\" gives section \"\\tAlpha(U)\" with a tab "
               "or vertical tab at an end: found here, where blanks are trimmed, but not on "
               "Windows, which trims only spaces [read-differently-on-windows]",
               "1 name, 1 section: 0 errors, 1 warning"}},
    {.name = "read-differently-on-windows: line ends of an LF alone",
     .list = "Alpha (U)\r\nBeta (E)\nGamma (J)\n",
     .info = kInfo + InfoFor("Beta(E)") + InfoFor("Gamma(J)"),
     .lines = {"romdb.dat:2: warning: 2 lines end with a line feed alone, the first this one: "
               "Windows ends lines at CR or CR LF only and reads the lines they join as one "
               "name [read-differently-on-windows]",
               "3 names, 3 sections: 0 errors, 1 warning"}},

    // mixed-encoding
    {.name = "mixed-encoding",
     .list = "Caf\xC3\xA9 (U)\r\nCaf\xE9 (E)\r\nCaf\xC3\xA9 (J)\r\n",
     .info = InfoFor("Caf\xC3\xA9(U)") + InfoFor("Caf\xE9(E)") + InfoFor("Caf\xC3\xA9(J)"),
     .lines = {"romdb.dat:2: warning: UTF-8 text (2 lines, the first on line 1) and text that "
               "is not UTF-8 (1 line, the first on line 2) in one file: one of the two shows "
               "wrongly on any reading [mixed-encoding]",
               "rominfo.dat:6: warning: UTF-8 text (2 lines, the first on line 1) and text that "
               "is not UTF-8 (1 line, the first on line 6) in one file: one of the two shows "
               "wrongly on any reading [mixed-encoding]",
               "3 names, 3 sections: 0 errors, 2 warnings"}},

    // control-character
    {.name = "control-character",
     .list = "Alpha (U)\r\nBe\0ta\r\n"s,
     .info = "[Alpha(U)]\r\nMICROCODE=M1\r\npl=5\r\nRS=100%\r\nCOMMENT=Fine\x7F.\r\n",
     .lines = {"romdb.dat:2: warning: control character \"\\x00\" in the name \"Be\\x00ta\" "
               "[control-character]",
               "romdb.dat:2: warning: no section \"Be\\x00ta\" in rominfo.dat for \"Be\\x00ta\": "
               "its row shows no values [missing-section]",
               "rominfo.dat:5: warning: control character \"\\x7F\" in the value of \"COMMENT\" "
               "[control-character]",
               "2 names, 1 section: 0 errors, 3 warnings"}},

    // settings
    {.name = "settings: no clversion",
     .settings = "[SETTINGS]\r\nfirstime=0\r\n",
     .lines = {"vantorcl.ini:1: warning: no clversion in [SETTINGS]: the caption, the hint and "
               "the About box show their fixed texts alone [settings]",
               "1 name, 1 section: 0 errors, 1 warning"}},
    {.name = "settings: an empty clversion and a firstime that is no number",
     .settings = "[SETTINGS]\r\nclversion=\r\nfirstime=yes\r\n",
     .lines = {"vantorcl.ini:2: warning: clversion is empty: the caption, the hint and the About "
               "box show their fixed texts alone [settings]",
               "vantorcl.ini:3: warning: firstime \"yes\" is not a number: it reads as not 1, so "
               "the list fills when the main window opens [settings]",
               "1 name, 1 section: 0 errors, 2 warnings"}},
    {.name = "settings: no section",
     .settings = "clversion=1.0\r\nfirstime=1\r\n",
     .lines = {"vantorcl.ini: warning: no clversion in [SETTINGS]: the caption, the hint and the "
               "About box show their fixed texts alone [settings]",
               "vantorcl.ini: warning: no firstime in [SETTINGS]: it reads as not 1, so the list "
               "fills when the main window opens [settings]",
               "1 name, 1 section: 0 errors, 2 warnings"}},
    {.name = "settings: no settings file",
     .settingsName = "",
     .lines = {"vantorcl.ini: warning: cannot be read: clversion is empty and firstime reads as "
               "not 1, so the list fills when the main window opens [settings]",
               "1 name, 1 section: 0 errors, 1 warning"}},

    // file-name-case, file-name-ambiguous
    {.name = "file-name-case",
     .listName = "ROMDB.DAT",
     .lines = {"ROMDB.DAT: warning: found as \"ROMDB.DAT\" for \"romdb.dat\" only by ignoring "
               "letter case: it works here and on Windows, but not with tools that tell cases "
               "apart [file-name-case]",
               "1 name, 1 section: 0 errors, 1 warning"}},
    {.name = "file-name-ambiguous: without the exact name",
     .infoName = "RomInfo.dat",
     .otherFiles = {{"ROMINFO.DAT", InfoFor("Alpha(U)", "1")}},
     .lines = {"ROMINFO.DAT: warning: found as \"ROMINFO.DAT\" for \"rominfo.dat\" only by "
               "ignoring letter case: it works here and on Windows, but not with tools that "
               "tell cases apart [file-name-case]",
               "ROMINFO.DAT: error: 2 files answer to \"rominfo.dat\" ignoring letter case "
               "(\"ROMINFO.DAT\", \"RomInfo.dat\"): only \"ROMINFO.DAT\" is read, and a system "
               "that ignores case keeps one of them [file-name-ambiguous]",
               "1 name, 1 section: 1 error, 1 warning"}},
    {.name = "file-name-ambiguous: the exact name wins",
     .otherFiles = {{"VantorCL.ini", "[SETTINGS]\r\n"}},
     .lines = {"vantorcl.ini: error: 2 files answer to \"vantorcl.ini\" ignoring letter case "
               "(\"VantorCL.ini\", \"vantorcl.ini\"): only \"vantorcl.ini\" is read, and a "
               "system that ignores case keeps one of them [file-name-ambiguous]",
               "1 name, 1 section: 1 error, 0 warnings"}},
};

class FindingsTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(FindingsTest, PrintsExactlyTheseLines)
{
    const Case& c = GetParam();
    vantorcl::testing::TempDir dir;
    const std::pair<const std::string&, const std::string&> files[] = {
        {c.listName, c.list}, {c.infoName, c.info}, {c.settingsName, c.settings}};
    for (const auto& [name, bytes] : files)
    {
        if (!name.empty())
        {
            dir.Write(name, bytes);
        }
    }
    for (const auto& [name, bytes] : c.otherFiles)
    {
        dir.Write(name, bytes);
    }
    const testing::CheckRun run = testing::RunIn(dir, {dir.Path().string()});
    EXPECT_EQ(run.lines, c.lines);
    EXPECT_EQ(run.status, c.lines.size() > 1 ? 1 : 0);
    EXPECT_EQ(run.err, "");
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name))
    {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word)
        {
            name.push_back(c);
        }
        else if (!name.empty() && name.back() != '_')
        {
            name.push_back('_');
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EachFinding, FindingsTest, ::testing::ValuesIn(kCases), CaseName);

} // namespace
} // namespace vantorcl::check
