// One small program directory per finding: the exact lines the checker prints for it, and
// the same findings with the names involved in its JSON document.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/check/check_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16le_file.h"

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

// The defaults describe the clean directory, so a case states only what differs from it. The
// members are set by designated initializers, which have to follow the order of declaration:
// moving a member here can stop the table below from compiling.
struct Case
{
    // Shown when the case fails and turned by CaseName into a part of the test's name, so two
    // names must still differ once their punctuation is replaced.
    const char* name;
    std::string list = kList;
    std::string info = kInfo;
    std::string settings = kSettings;
    // Where each file is written; an empty name leaves the file out.
    std::string listName = "romdb.dat";
    std::string infoName = "rominfo.dat";
    std::string settingsName = "vantorcl.ini";
    // Written after the three files above. Their use is to put a second spelling of a file name
    // beside the first, and a case that has any is skipped where letter case is ignored.
    std::vector<std::pair<std::string, std::string>> otherFiles = {};
    // The last line is the summary, so a case with n findings has n + 1 lines here and n entries
    // in names. The count lines for each kind are left out, because TextReport works them out.
    Lines lines = {}; // the report, summary line included
    // By finding, the "names" of its JSON object as printed.
    Lines names = {};
};

const std::string kSummary = "1 name, 1 section: 0 errors, 0 warnings";
const std::string kNulInAName =
    "romdb.dat: error: not a text file: 1 of its 2 names holds control characters (1 with NUL "
    "bytes), the first on line 2: the viewer shows each of its lines as a name all the same "
    "[not-text]";
const std::string kMostlyControlCharacters =
    "romdb.dat: error: not a text file: 2 of its 3 names hold control characters, the first on "
    "line 2: the viewer shows each of its lines as a name all the same [not-text]";

std::string Times(std::string_view text, std::size_t times)
{
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
    {
        repeated += text;
    }
    return repeated;
}

// How the messages quote the long name of NUL bytes below: by its first 60 bytes.
const std::string kLongNulName = std::string(40, '\0') + std::string(100, 'z');
const std::string kLongNulExcerpt =
    "\"" + Times("\\x00", 40) + std::string(20, 'z') + "\"... (140 bytes)";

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
               "2 names, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["Beta (E)", "Beta(E)"])j"}},
    {.name = "missing-section: the empty section name",
     .list = "Alpha (U)\r\n _ \r\n",
     .lines = {"romdb.dat:2: warning: \" _ \" gives the empty section name: its row shows no "
               "values [missing-section]",
               "2 names, 1 section: 0 errors, 1 warning"},
     .names = {R"j([" _ ", ""])j"}},
    {.name = "missing-section: a byte-order mark before the first name",
     .list = "\xEF\xBB\xBF" + kList,
     .lines = {"romdb.dat:1: warning: no section \"\xEF\xBB\xBF"
               "Alpha(U)\" in rominfo.dat for "
               "\"\xEF\xBB\xBF"
               "Alpha (U)\": its row shows no values (the name starts with a "
               "UTF-8 byte-order mark, which is part of it) [missing-section]",
               "rominfo.dat:1: warning: section \"Alpha(U)\" is reached by no name in romdb.dat "
               "[unreached-section]",
               "1 name, 1 section: 0 errors, 2 warnings"},
     .names = {R"j(["\ufeffAlpha (U)", "\ufeffAlpha(U)"])j", R"j(["Alpha(U)"])j"}},
    {.name = "missing-section: no info file",
     .infoName = "",
     .lines = {"rominfo.dat: warning: cannot be read (No such file or directory): no name of "
               "the list has values [missing-section]",
               "1 name, 0 sections: 0 errors, 1 warning"},
     .names = {R"j([])j"}},

    // missing-key
    {.name = "missing-key",
     .info = "[Alpha(U)]\r\nMICROCODE=M1\r\npl=5\r\n",
     .lines = {"rominfo.dat:1: warning: section \"Alpha(U)\" has no RS, COMMENT: its row shows "
               "nothing there [missing-key]",
               "1 name, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["Alpha(U)", "RS", "COMMENT"])j"}},

    // unreached-section
    {.name = "unreached-section",
     .info = kInfo + "\r\n[Gamma]\r\npl=1\r\n",
     .lines = {"rominfo.dat:7: warning: section \"Gamma\" is reached by no name in romdb.dat "
               "[unreached-section]",
               "1 name, 2 sections: 0 errors, 1 warning"},
     .names = {R"j(["Gamma"])j"}},

    // section-collision
    {.name = "section-collision: spaces and underscores",
     .list = "Alpha (U)\r\nAlpha_(U)\r\n",
     .lines = {"romdb.dat:2: warning: \"Alpha_(U)\" reads the same section \"Alpha(U)\" as "
               "\"Alpha (U)\" on line 1: both rows show the same values [section-collision]",
               "2 names, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["Alpha_(U)", "Alpha (U)", "Alpha(U)"])j"}},
    {.name = "section-collision: letter case",
     .list = "Alpha (U)\r\n\r\nALPHA (u)\r\n",
     .lines = {"romdb.dat:3: warning: \"ALPHA (u)\" reads the same section \"Alpha(U)\" as "
               "\"Alpha (U)\" on line 1: both rows show the same values [section-collision]",
               "2 names, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["ALPHA (u)", "Alpha (U)", "Alpha(U)"])j"}},

    // duplicate-name
    {.name = "duplicate-name",
     .list = "Alpha (U)\r\nAlpha (U)\r\n",
     .lines = {"romdb.dat:2: warning: \"Alpha (U)\" again (first on line 1): two rows "
               "[duplicate-name]",
               "2 names, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["Alpha (U)"])j"}},

    // repeated-section, repeated-key
    {.name = "repeated-section",
     .info = kInfo + "[ALPHA(U)]\r\npl=1\r\n",
     .lines = {"rominfo.dat:6: error: section \"ALPHA(U)\" again (first on line 1): no key under "
               "this heading is ever read [repeated-section]",
               "1 name, 1 section: 1 error, 0 warnings"},
     .names = {R"j(["ALPHA(U)"])j"}},
    {.name = "repeated-key",
     .info = "[Alpha(U)]\r\nMICROCODE=M1\r\npl=5\r\nPL=4\r\nRS=100%\r\nCOMMENT=Fine.\r\n",
     .lines = {"rominfo.dat:4: error: key \"PL\" again in section \"Alpha(U)\" (first on line 3): "
               "this line is ignored [repeated-key]",
               "1 name, 1 section: 1 error, 0 warnings"},
     .names = {R"j(["Alpha(U)", "PL"])j"}},

    // value-cut
    {.name = "value-cut",
     .info = "[Alpha(U)]\r\nMICROCODE=M1\r\npl=5\r\nRS=100%\r\nCOMMENT=" + std::string(800, 'c') +
             "\r\n",
     .lines = {"rominfo.dat:5: error: COMMENT of section \"Alpha(U)\" is 800 bytes long: it "
               "shows cut to its first 799 [value-cut]",
               "1 name, 1 section: 1 error, 0 warnings"},
     .names = {R"j(["Alpha(U)", "COMMENT"])j"}},

    {.name = "value-cut: clversion",
     .settings = "[SETTINGS]\r\nclversion=" + std::string(800, 'v') + "\r\nfirstime=0\r\n",
     .lines = {"vantorcl.ini:2: error: clversion is 800 bytes long: it shows cut to its first 799 "
               "[value-cut]",
               "1 name, 1 section: 1 error, 0 warnings"},
     .names = {R"j(["clversion"])j"}},

    // level-out-of-scale
    {.name = "level-out-of-scale",
     .info = InfoFor("Alpha(U)", "6"),
     .lines = {"rominfo.dat:3: warning: pl \"6\" of section \"Alpha(U)\" is not a level of the "
               "scale 0 to 5 [level-out-of-scale]",
               "1 name, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["Alpha(U)", "6"])j"}},
    {.name = "level-out-of-scale: two digits; level-empty: a level left empty",
     .list = "Alpha (U)\r\nBeta (U)\r\n",
     .info = InfoFor("Alpha(U)", "") + InfoFor("Beta(U)", "05"),
     .lines = {"rominfo.dat:3: note: pl of section \"Alpha(U)\" is empty: the row shows no level "
               "[level-empty]",
               "rominfo.dat:8: warning: pl \"05\" of section \"Beta(U)\" is not a level of the "
               "scale 0 to 5 [level-out-of-scale]",
               "2 names, 2 sections: 0 errors, 1 warning, 1 note"},
     .names = {R"j(["Alpha(U)"])j", R"j(["Beta(U)", "05"])j"}},
    {.name = "level-empty: a blank level is empty too",
     .info = InfoFor("Alpha(U)", " \t "),
     .lines = {"rominfo.dat:3: note: pl of section \"Alpha(U)\" is empty: the row shows no level "
               "[level-empty]",
               "1 name, 1 section: 0 errors, 0 warnings, 1 note"},
     .names = {R"j(["Alpha(U)"])j"}},

    // read-differently-on-windows
    {.name = "read-differently-on-windows: a ']' inside a heading's name",
     .list = "Alpha (U) [!]\r\n",
     .info = InfoFor("Alpha(U)[!]"),
     .lines = {"rominfo.dat:1: warning: heading \"[Alpha(U)[!]]\" names section \"Alpha(U)[!]\" "s +
                   testing::kWindowsReading.viewerBut + "\"Alpha(U)[!\"" +
                   testing::kWindowsReading.windows +
                   ", which ends the name at the first \"]\" [read-differently-on-windows]",
               "1 name, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["Alpha(U)[!]", "Alpha(U)[!"])j"}},
    {.name = "read-differently-on-windows: a byte-order mark before the first heading",
     .info = "\xEF\xBB\xBF" + kInfo,
     .lines = {"rominfo.dat:1: warning: a UTF-8 byte-order mark stands before the heading of "
               "section \"Alpha(U)\": "s +
                   testing::kWindowsReading.markLost + " [read-differently-on-windows]",
               "1 name, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["Alpha(U)"])j"}},
    {.name = "read-differently-on-windows: a tab at an end of the section name",
     .list = "\tAlpha (U)\r\n",
     .lines = {"romdb.dat:1: warning: \"\\tAlpha (U)\" gives section \"\\tAlpha(U)\" with a tab "
               "or vertical tab at an end: "s +
                   testing::kWindowsReading.blankTrimmed + " [read-differently-on-windows]",
               "1 name, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["\tAlpha (U)", "\tAlpha(U)"])j"}},
    {.name = "read-differently-on-windows: line ends of an LF alone",
     .list = "Alpha (U)\r\nBeta (E)\nGamma (J)\n",
     .info = kInfo + InfoFor("Beta(E)") + InfoFor("Gamma(J)"),
     .lines = {"romdb.dat:2: warning: 2 lines end with a line feed alone, the first this one: "s +
                   testing::kWindowsReading.linesJoined + " [read-differently-on-windows]",
               "3 names, 3 sections: 0 errors, 1 warning"},
     .names = {R"j([])j"}},

    // mixed-encoding
    {.name = "mixed-encoding",
     .list = "Caf\xC3\xA9 (U)\r\nCaf\xE9 (E)\r\nCaf\xC3\xA9 (J)\r\n",
     .info = InfoFor("Caf\xC3\xA9(U)") + InfoFor("Caf\xE9(E)") + InfoFor("Caf\xC3\xA9(J)"),
     .lines = {"romdb.dat:2: warning: UTF-8 text (2 lines, the first on line 1) and text that "
               "is not UTF-8 (1 line, the first on line 2) in one file: the viewer reads each "
               "text by its own bytes, but an editor, or a reader that takes the file in one "
               "encoding, shows one of the two wrongly [mixed-encoding]",
               "rominfo.dat:6: warning: UTF-8 text (2 lines, the first on line 1) and text that "
               "is not UTF-8 (1 line, the first on line 6) in one file: the viewer reads each "
               "text by its own bytes, but an editor, or a reader that takes the file in one "
               "encoding, shows one of the two wrongly [mixed-encoding]",
               "3 names, 3 sections: 0 errors, 2 warnings"},
     .names = {R"j([])j", R"j([])j"}},

    // encoding-mismatch
    {.name = "encoding-mismatch: a UTF-8 name beside a UTF-16LE info file",
     .list = "Caf\xC3\xA9 Racer (F)\r\nAlpha (U)\r\n",
     .info = vantorcl::testing::Utf16LeFromLatin1(InfoFor("Caf\xE9Racer(F)") + kInfo),
     .lines = {"romdb.dat:1: warning: \"Caf\xC3\xA9 Racer (F)\" is UTF-8, but rominfo.dat is "
               "UTF-16LE, whose texts are read as Windows-1252 (as on Windows): the name cannot "
               "reach its section on line 1, so its row shows no values; save rominfo.dat as "
               "UTF-8 (without a byte-order mark), or romdb.dat as Windows-1252 "
               "[encoding-mismatch]",
               "2 names, 2 sections: 0 errors, 1 warning"},
     .names = {"[\"Caf\xC3\xA9 Racer (F)\", \"Caf\xC3\xA9Racer(F)\"]"}},
    {.name = "encoding-mismatch: none for a Windows-1252 name, nor for a UTF-8 name without a "
             "section",
     .list = "Caf\xE9 Racer (F)\r\nNo\xC3\xABl (E)\r\n",
     .info = vantorcl::testing::Utf16LeFromLatin1(InfoFor("Caf\xE9Racer(F)")),
     .lines = {"romdb.dat:1: warning: UTF-8 text (1 line, the first on line 2) and text that is "
               "not UTF-8 (1 line, the first on line 1) in one file: the viewer reads each text "
               "by its own bytes, but an editor, or a reader that takes the file in one "
               "encoding, shows one of the two wrongly [mixed-encoding]",
               "romdb.dat:2: warning: no section \"No\xC3\xABl(E)\" in rominfo.dat for "
               "\"No\xC3\xABl (E)\": its row shows no values [missing-section]",
               "2 names, 1 section: 0 errors, 2 warnings"},
     .names = {"[]", "[\"No\xC3\xABl (E)\", \"No\xC3\xABl(E)\"]"}},

    // control-character
    // Five lines of split literals, no missing comma (clang-tidy warns of one from five on).
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    {.name = "control-character",
     .list = "Alpha (U)\r\nBe\0ta\r\n"s,
     .info = "[Alpha(U)]\r\nMICROCODE=M1\r\npl=5\r\nRS=100%\r\nCOMMENT=Fine\x7F.\r\n",
     .lines = {kNulInAName,
               "romdb.dat:2: warning: control character \"\\x00\" in the name \"Be\\x00ta\" "
               "[control-character]",
               "romdb.dat:2: warning: no section \"Be\\x00ta\" in rominfo.dat for \"Be\\x00ta\": "
               "its row shows no values [missing-section]",
               "rominfo.dat:5: warning: control character \"\\x7F\" in the value of \"COMMENT\" "
               "[control-character]",
               "2 names, 1 section: 1 error, 3 warnings"},
     .names = {R"j([])j", R"j(["Be\u0000ta"])j", R"j(["Be\u0000ta", "Be\u0000ta"])j",
               R"j(["Fine\u007f."])j"}},
    {.name = "control-character: a long name is quoted by an excerpt, its names whole",
     .list = "Alpha (U)\r\n" + kLongNulName + "\r\n",
     .lines = {kNulInAName,
               "romdb.dat:2: warning: control character \"\\x00\" in the name " + kLongNulExcerpt +
                   " [control-character]",
               "romdb.dat:2: warning: no section " + kLongNulExcerpt + " in rominfo.dat for " +
                   kLongNulExcerpt + ": its row shows no values [missing-section]",
               "2 names, 1 section: 1 error, 2 warnings"},
     .names = {R"j([])j", "[\"" + Times("\\u0000", 40) + std::string(100, 'z') + "\"]",
               "[\"" + Times("\\u0000", 40) + std::string(100, 'z') + "\", \"" +
                   Times("\\u0000", 40) + std::string(100, 'z') + "\"]"}},

    // not-text: a NUL byte anywhere, or control characters on most lines
    {.name = "not-text: names mostly of control characters",
     .list = "Alpha (U)\r\nBeta\x01\r\nGamma\x02\r\n",
     .lines = {kMostlyControlCharacters,
               "romdb.dat:2: warning: control character \"\\x01\" in the name \"Beta\\x01\" "
               "[control-character]",
               "romdb.dat:2: warning: no section \"Beta\\x01\" in rominfo.dat for "
               "\"Beta\\x01\": its row shows no values [missing-section]",
               "romdb.dat:3: warning: control character \"\\x02\" in the name \"Gamma\\x02\" "
               "[control-character]",
               "romdb.dat:3: warning: no section \"Gamma\\x02\" in rominfo.dat for "
               "\"Gamma\\x02\": its row shows no values [missing-section]",
               "3 names, 1 section: 1 error, 4 warnings"},
     .names = {R"j([])j", R"j(["Beta\u0001"])j", R"j(["Beta\u0001", "Beta\u0001"])j",
               R"j(["Gamma\u0002"])j", R"j(["Gamma\u0002", "Gamma\u0002"])j"}},
    // NOLINTEND(bugprone-suspicious-missing-comma)
    {.name = "not-text: a NUL byte in the settings file",
     .settings = "[SETTINGS]\r\nclversion=1.0\0\r\nfirstime=0\r\n"s,
     .lines = {"vantorcl.ini: error: not a text file: 1 of its 3 lines that are not blank holds "
               "control characters (1 with NUL bytes), the first on line 2: the viewer reads "
               "what headings and keys its bytes happen to make [not-text]",
               "vantorcl.ini:2: warning: control character \"\\x00\" in the value of "
               "\"clversion\" [control-character]",
               "1 name, 1 section: 1 error, 1 warning"},
     .names = {R"j([])j", R"j(["1.0\u0000"])j"}},

    // settings
    {.name = "settings: no clversion",
     .settings = "[SETTINGS]\r\nfirstime=0\r\n",
     .lines = {"vantorcl.ini:1: warning: no clversion in [SETTINGS]: the caption, the hint and "
               "the About box show their fixed texts alone [settings]",
               "1 name, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["clversion"])j"}},
    {.name = "settings: an empty clversion and a firstime that is no number",
     .settings = "[SETTINGS]\r\nclversion=\r\nfirstime=yes\r\n",
     .lines = {"vantorcl.ini:2: warning: clversion is empty: the caption, the hint and the About "
               "box show their fixed texts alone [settings]",
               "vantorcl.ini:3: warning: firstime \"yes\" is not a number: it reads as not 1, so "
               "the list fills when the main window opens [settings]",
               "1 name, 1 section: 0 errors, 2 warnings"},
     .names = {R"j(["clversion"])j", R"j(["firstime", "yes"])j"}},
    {.name = "settings: no section",
     .settings = "clversion=1.0\r\nfirstime=1\r\n",
     .lines = {"vantorcl.ini: warning: no clversion in [SETTINGS]: the caption, the hint and the "
               "About box show their fixed texts alone [settings]",
               "vantorcl.ini: warning: no firstime in [SETTINGS]: it reads as not 1, so the list "
               "fills when the main window opens [settings]",
               "1 name, 1 section: 0 errors, 2 warnings"},
     .names = {R"j(["clversion"])j", R"j(["firstime"])j"}},
    {.name = "settings: no settings file",
     .settingsName = "",
     .lines = {"vantorcl.ini: warning: cannot be read (No such file or directory): clversion "
               "is empty and firstime reads as not 1, so the list fills when the main window "
               "opens [settings]",
               "1 name, 1 section: 0 errors, 1 warning"},
     .names = {R"j([])j"}},

    // file-name-case, file-name-ambiguous
    {.name = "file-name-case",
     .listName = "ROMDB.DAT",
     .lines = {"ROMDB.DAT: warning: found as \"ROMDB.DAT\" for \"romdb.dat\" only by ignoring "
               "letter case: it works here and on Windows, but not with tools that tell cases "
               "apart [file-name-case]",
               "1 name, 1 section: 0 errors, 1 warning"},
     .names = {R"j(["romdb.dat", "ROMDB.DAT"])j"}},
    {.name = "file-name-ambiguous: without the exact name",
     .infoName = "RomInfo.dat",
     .otherFiles = {{"ROMINFO.DAT", InfoFor("Alpha(U)", "1")}},
     .lines = {"ROMINFO.DAT: warning: found as \"ROMINFO.DAT\" for \"rominfo.dat\" only by "
               "ignoring letter case: it works here and on Windows, but not with tools that "
               "tell cases apart [file-name-case]",
               "ROMINFO.DAT: error: 2 files answer to \"rominfo.dat\" ignoring letter case "
               "(\"ROMINFO.DAT\", \"RomInfo.dat\"): only \"ROMINFO.DAT\" is read, and a system "
               "that ignores case keeps one of them [file-name-ambiguous]",
               "1 name, 1 section: 1 error, 1 warning"},
     .names = {R"j(["rominfo.dat", "ROMINFO.DAT"])j",
               R"j(["rominfo.dat", "ROMINFO.DAT", "RomInfo.dat"])j"}},
    {.name = "file-name-ambiguous: the exact name wins",
     .otherFiles = {{"VantorCL.ini", "[SETTINGS]\r\n"}},
     .lines = {"vantorcl.ini: error: 2 files answer to \"vantorcl.ini\" ignoring letter case "
               "(\"VantorCL.ini\", \"vantorcl.ini\"): only \"vantorcl.ini\" is read, and a "
               "system that ignores case keeps one of them [file-name-ambiguous]",
               "1 name, 1 section: 1 error, 0 warnings"},
     .names = {R"j(["vantorcl.ini", "VantorCL.ini", "vantorcl.ini"])j"}},
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class FindingsTest : public ::testing::TestWithParam<Case>
{
};

// The parts of a text line that reports a finding ("FILE[:LINE]: SEVERITY: MESSAGE [ID]"):
// file, line, severity and id; nothing when it reports none.
std::optional<std::smatch> FindingLineParts(const std::string& textLine)
{
    // The file part stops at the first colon and the line number is optional. The message is
    // matched greedily, so the id comes from the last bracket: "rominfo.dat:4: error: key ...
    // [repeated-key]" gives "rominfo.dat", "4", "error" and "repeated-key". Being static, the
    // pattern is built once.
    static const std::regex kLine(
        R"(^([^:]+)(?::(\d+))?: (warning|error|note): .* \[([a-z0-9-]+)\]$)");
    // The match holds iterators into textLine, not copies, so the result can be used only while
    // the caller's string lives and stays unchanged. For this reason a temporary string must not
    // be passed in.
    std::smatch m;
    if (!std::regex_match(textLine, m, kLine))
    {
        // A summary or a count line ends up here: neither has a severity followed by a colon.
        return std::nullopt;
    }
    return m;
}

// The JSON object of the finding a text line reports, its message left out (the report test
// checks messages in JSON exactly).
std::string JsonFindingSkeleton(const std::string& textLine, const std::string& names)
{
    const std::optional<std::smatch> m = FindingLineParts(textLine);
    if (!m)
    {
        // Returned instead of failing, so a mistyped line in the table shows up with its own text
        // when the two reports are compared.
        return "not a finding: " + textLine;
    }
    // A finding about a whole file has no line number and gets null: "vantorcl.ini: warning: ...
    // [settings]" becomes "line": null. The names go in as they are, already in JSON form. A list
    // comma is not added, since WithoutMessage takes it off the other side.
    return "    {\"file\": \"" + (*m)[1].str() +
           "\", \"line\": " + ((*m)[2].matched ? (*m)[2].str() : "null") + ", \"severity\": \"" +
           (*m)[3].str() + "\", \"id\": \"" + (*m)[4].str() + "\", \"names\": " + names + "}";
}

// How many findings of each kind the finding lines report, the most frequent first, kinds
// as frequent in the order they first appear: {id, severity, count}.
std::vector<std::tuple<std::string, std::string, std::size_t>> KindsOf(const Lines& findingLines)
{
    // A vector instead of a map keeps the kinds in the order they first appear, which the sort
    // below depends on for ties. The search through it is linear, but a case has only a few kinds.
    std::vector<std::tuple<std::string, std::string, std::size_t>> kinds;
    for (const std::string& line : findingLines)
    {
        const std::optional<std::smatch> m = FindingLineParts(line);
        if (!m)
        {
            continue;
        }
        // Kinds are told apart by id alone. The severity is taken from the first finding of a kind
        // and not compared with later ones.
        const auto same = [&](const auto& kind) { return std::get<0>(kind) == (*m)[4].str(); };
        const auto found = std::find_if(kinds.begin(), kinds.end(), same);
        if (found == kinds.end())
        {
            kinds.emplace_back((*m)[4].str(), (*m)[3].str(), 1);
        }
        else
        {
            ++std::get<2>(*found);
        }
    }
    // Stability matters: kinds with equal counts keep their first-seen order. Findings a, b, b
    // give b with 2 before a with 1, while a, b stay as they are.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const auto& a, const auto& b) { return std::get<2>(a) > std::get<2>(b); });
    return kinds;
}

// The whole text report of a case: its finding lines, a count line per kind, its summary.
Lines TextReport(const Lines& caseLines)
{
    // Needs at least the summary in caseLines, because the range stops one short of the end.
    const Lines findingLines(caseLines.begin(), caseLines.end() - 1);
    Lines report = findingLines;
    for (const auto& [id, severity, count] : KindsOf(findingLines))
    {
        // For the control-character case this adds "control-character: 2 warnings" and then
        // "missing-section: 1 warning". Only a count of 1 goes without the "s".
        report.push_back(id + ": " + std::to_string(count) + " " + severity +
                         (count == 1 ? "" : "s"));
    }
    report.push_back(caseLines.back());
    return report;
}

// The "kinds" line of the JSON report for the finding lines.
std::string JsonKinds(const Lines& findingLines)
{
    std::string line = "  \"kinds\": [";
    const char* separator = "";
    for (const auto& [id, severity, count] : KindsOf(findingLines))
    {
        line += separator + ("{\"id\": \"" + id + "\", \"severity\": \"" + severity +
                             "\", \"count\": " + std::to_string(count) +
                             ", \"shown\": " + std::to_string(count) + "}");
        separator = ", ";
    }
    return line + "],";
}

// A JSON report line with its "message" member taken out, and a list's trailing comma.
std::string WithoutMessage(std::string line)
{
    // The message is matched as a whole JSON string, taking a backslash together with the
    // character after it. Messages quote names, and a pattern that stopped at the first quotation
    // mark would end at the escaped one before Alpha(U) and leave the rest of the message behind.
    static const std::regex kMessage(R"(, "message": "(?:[^"\\]|\\.)*")");
    line = std::regex_replace(line, kMessage, "");
    // Finding objects are the lines indented by four spaces. The "kinds" line and the closing
    // bracket of the findings also end in a comma but are indented by two, so theirs is kept and
    // compared.
    if (line.starts_with("    {") && line.ends_with("},"))
    {
        line.pop_back();
    }
    return line;
}

// The "counts" line of the JSON report for a summary line ("N names, M sections: E errors,
// W warnings[, K notes]").
std::string JsonCounts(const std::string& summary)
{
    // The plural endings and the notes part are optional. "2 names, 2 sections: 0 errors, 1
    // warning, 1 note" gives 2, 2, 0, 1 and 1.
    static const std::regex kSummary(
        R"(^(\d+) names?, (\d+) sections?: (\d+) errors?, (\d+) warnings?(?:, (\d+) notes?)?$)");
    std::smatch m;
    if (!std::regex_match(summary, m, kSummary))
    {
        return "not a summary: " + summary;
    }
    // A summary without notes leaves the fifth group unmatched, which becomes 0, since the JSON
    // line has the member in any case. Ignored is a fixed 0, because these runs pass no --ignore.
    // No comma follows, as the counts are the last member.
    return "  \"counts\": {\"names\": " + m[1].str() + ", \"sections\": " + m[2].str() +
           ", \"errors\": " + m[3].str() + ", \"warnings\": " + m[4].str() +
           ", \"notes\": " + (m[5].matched ? m[5].str() : "0") + ", \"ignored\": 0}";
}

// Runs the checker twice over the same directory, once for text and once for JSON, and builds both
// expected reports from the case's one set of lines. A change in the order or the counts therefore
// has to agree in both formats.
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
    // The cases about letter case (a file named in another case, names that differ in case
    // alone) need a file system that tells cases apart: where it ignores them (Windows), the
    // system opens such a file by the exact name itself and keeps one of two such names.
    const auto otherCase = [](const std::string& name, const char* own)
    { return !name.empty() && name != own; };
    // A file left out has an empty name and does not count as another spelling, so the cases
    // without an info or settings file are not skipped for it. Any extra file counts, whatever its
    // name.
    const bool aboutCase = !c.otherFiles.empty() || otherCase(c.listName, "romdb.dat") ||
                           otherCase(c.infoName, "rominfo.dat") ||
                           otherCase(c.settingsName, "vantorcl.ini");
    // Written in small letters and looked for in capitals: if it is found, the file system of this
    // very directory ignores case. Asking the directory is more exact than going by the platform,
    // since the answer may differ between volumes.
    dir.Write("case-probe", "");
    if (aboutCase && std::filesystem::exists(dir.Path() / "CASE-PROBE"))
    {
        GTEST_SKIP() << "this file system ignores letter case";
    }
    // Taken away before the checker runs, so that it sees only the files of the case.
    std::filesystem::remove(dir.Path() / "case-probe");
    const testing::CheckRun run = testing::RunIn(dir, {dir.Path().string()});
    EXPECT_EQ(run.lines, TextReport(c.lines));
    // Anything beyond the summary makes the status 1, a mere note included: the blank level gives
    // 0 errors and 0 warnings and still ends with 1.
    EXPECT_EQ(run.status, c.lines.size() > 1 ? 1 : 0);
    // Even an absent info or settings file is reported as a finding on standard output, so
    // standard error stays empty.
    EXPECT_EQ(run.err, "");

    // The JSON document holds the same findings, in the same order, with their names, and
    // the same counts.
    const testing::CheckRun json = testing::RunIn(dir, {"--format=json", dir.Path().string()});
    EXPECT_EQ(json.status, run.status);
    // Stops before the unsigned size() - 1 in the next check could wrap around for an empty list.
    ASSERT_FALSE(c.lines.empty());
    // The loop below uses one index for both lists, so a case short of names has to stop here.
    ASSERT_EQ(c.names.size(), c.lines.size() - 1) << "the case gives names for each finding";
    // An empty list is closed on its own line; otherwise the objects follow line by line and the
    // bracket is added after the loop.
    Lines expected = {"{", c.lines.size() == 1 ? "  \"findings\": []," : "  \"findings\": ["};
    for (std::size_t i = 0; i + 1 < c.lines.size(); ++i)
    {
        expected.push_back(JsonFindingSkeleton(c.lines[i], c.names[i]));
    }
    if (c.lines.size() > 1)
    {
        expected.push_back("  ],");
    }
    expected.push_back(JsonKinds(Lines(c.lines.begin(), c.lines.end() - 1)));
    expected.push_back(JsonCounts(c.lines.back()));
    expected.push_back("}");
    Lines got;
    for (const std::string& line : json.lines)
    {
        got.push_back(WithoutMessage(line));
    }
    EXPECT_EQ(got, expected);
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name and wants each one
// to be unique. Runs of other characters become one underscore and those at the start are dropped:
// "value-cut: clversion" becomes "value_cut_clversion".
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name))
    {
        // Spelled out as ASCII ranges, so the result does not depend on the locale and a char with
        // a negative value is no problem, as it would be for std::isalnum.
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word)
        {
            name.push_back(c);
        }
        else if (!name.empty() && name.back() != '_')
        {
            // Reached only when the name does not already end in an underscore, which joins a run
            // into one: "a ']' inside" gives "a_inside".
            name.push_back('_');
        }
    }
    return name;
}

// ValuesIn copies the table, and CaseName supplies the last part of each test's name, as in
// EachFinding/FindingsTest.PrintsExactlyTheseLines/missing_key.
INSTANTIATE_TEST_SUITE_P(EachFinding, FindingsTest, ::testing::ValuesIn(kCases), CaseName);

} // namespace
} // namespace vantorcl::check
