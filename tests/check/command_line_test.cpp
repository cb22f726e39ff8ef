// The command line: options, files named elsewhere, silenced kinds and the exit statuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "check/finding_collector.h"
#include "check/report.h"
#include "check/run_check.h"
#include "tests/check/check_test_support.h"
#include "tests/support/held_file.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace vantorcl::check
{
namespace
{

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so every test starts from these same three files
// and may overwrite or delete them without disturbing another.
class CommandLineTest : public ::testing::Test
{
protected:
    CommandLineTest()
    {
        // One finding of each severity: an unreached section and a repeated key.
        m_dir.Write("romdb.dat", "Alpha\r\n");
        m_dir.Write("rominfo.dat",
                    "[Alpha]\r\nMICROCODE=M\r\npl=0\r\npl=1\r\nRS=1%\r\nCOMMENT=c\r\n"
                    "[Beta]\r\n");
        m_dir.Write("vantorcl.ini", "[SETTINGS]\r\nclversion=2\r\nfirstime=0\r\n");
    }

    // Passes the arguments on unchanged, so a test has to name the directory itself. RunIn strips
    // the directory and its separator from the output, which is why the expected lines can say
    // "rominfo.dat:4".
    testing::CheckRun Run(const std::vector<std::string>& args)
    {
        return testing::RunIn(m_dir, args);
    }
    std::string Dir() const { return m_dir.Path().string(); }

    vantorcl::testing::TempDir m_dir;
};

const std::string kRepeatedKey = "rominfo.dat:4: error: key \"pl\" again in section \"Alpha\" "
                                 "(first on line 3): this line is ignored [repeated-key]";
const std::string kUnreached = "rominfo.dat:7: warning: section \"Beta\" is reached by no name in "
                               "romdb.dat [unreached-section]";
// The counts of each kind that end those findings.
const std::string kRepeatedKeyCount = "repeated-key: 1 error";
const std::string kUnreachedCount = "unreached-section: 1 warning";

TEST_F(CommandLineTest, FindingsGiveExitStatusOne)
{
    const testing::CheckRun run = Run({Dir()});
    EXPECT_EQ(run.lines, (Lines{kRepeatedKey, kUnreached, kRepeatedKeyCount, kUnreachedCount,
                                "1 name, 2 sections: 1 error, 1 warning"}));
    EXPECT_EQ(run.status, 1);
}

// Silencing a kind moves its findings from the error and warning counts to "(n ignored)", and the
// exit status follows what is left: 1 while the repeated key is still reported, 0 once both kinds
// are silenced.
TEST_F(CommandLineTest, IgnoredKindsAreCountedButNotReported)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        Lines lines;
        int status;
    };
    // The option is given with "=" and as two arguments, before and after the directory, with a
    // comma list and repeated. Silencing value-cut, which does not occur here, leaves the report
    // as it was, without an "(0 ignored)".
    const Case cases[] = {
        {"one kind",
         {"--ignore=unreached-section", Dir()},
         {kRepeatedKey, kRepeatedKeyCount, "1 name, 2 sections: 1 error, 0 warnings (1 ignored)"},
         1},
        {"a list of kinds, nothing left",
         {Dir(), "--ignore", "repeated-key,unreached-section"},
         {"1 name, 2 sections: 0 errors, 0 warnings (2 ignored)"},
         0},
        {"repeated options add up",
         {"--ignore=repeated-key", "--ignore=unreached-section", Dir()},
         {"1 name, 2 sections: 0 errors, 0 warnings (2 ignored)"},
         0},
        {"a kind that is not there",
         {"--ignore=value-cut", Dir()},
         {kRepeatedKey, kUnreached, kRepeatedKeyCount, kUnreachedCount,
          "1 name, 2 sections: 1 error, 1 warning"},
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const testing::CheckRun run = Run(c.args);
        EXPECT_EQ(run.lines, c.lines);
        EXPECT_EQ(run.status, c.status);
    }
}

// RunIn strips only the fixture's directory, so names in the second directory stay whole in the
// report, as they were given on the command line.
TEST_F(CommandLineTest, FilesNamedElsewhereAreReadAndNamedAsGiven)
{
    vantorcl::testing::TempDir other;
    other.Write("list.txt", "Beta\r\n");
    other.Write("info.ini", "[Beta]\r\nMICROCODE=M\r\npl=6\r\nRS=1%\r\nCOMMENT=c\r\n");
    other.Write("settings.ini", "[SETTINGS]\r\nclversion=3\r\nfirstime=0\r\n");
    const std::string list = (other.Path() / "list.txt").string();
    const std::string info = (other.Path() / "info.ini").string();

    // The list and the info file elsewhere, the settings file from the directory.
    testing::CheckRun run = Run({"--list", list, "--info=" + info, Dir()});
    EXPECT_EQ(run.lines,
              (Lines{info + ":3: warning: pl \"6\" of section \"Beta\" is not a level "
                            "of the scale 0 to 5 [level-out-of-scale]",
                     "level-out-of-scale: 1 warning", "1 name, 1 section: 0 errors, 1 warning"}));

    // The settings file elsewhere.
    m_dir.Write("vantorcl.ini", "");
    // The fixture's settings file is empty by now. The summary still counts only the repeated key
    // and the unreached section, so the settings came from the file named on the command line.
    run = Run({Dir(), "--settings", (other.Path() / "settings.ini").string()});
    EXPECT_EQ(run.lines.back(), "1 name, 2 sections: 1 error, 1 warning");
}

// Takes the wording from the standard library at run time, because the message text for one error
// can differ between platforms.
std::string SystemText(std::errc error)
{
    return std::make_error_code(error).message();
}

TEST_F(CommandLineTest, UsageErrorsAndAnUnreadableListGiveExitStatusTwo)
{
    std::filesystem::create_directory(m_dir.Path() / "folder");
    std::filesystem::create_directory(m_dir.Path() / "folder" / "romdb.dat");
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string message; // after "vantorcl-check: "
        bool usage;          // followed by the hint to --help
    };
    const Case cases[] = {
        {"unknown option", {"--colour", Dir()}, "unknown option \"--colour\"", true},
        {"unknown finding id",
         {"--ignore=repeated-key,typo", Dir()},
         "unknown finding id \"typo\"",
         true},
        {"empty finding id", {"--ignore=", Dir()}, "unknown finding id \"\"", true},
        {"unknown format", {"--format=xml", Dir()}, "unknown format \"xml\" (text or json)", true},
        {"option without its file", {Dir(), "--list"}, "option \"--list\" needs a file", true},
        {"two directories",
         {Dir(), Dir()},
         "more than one directory given: \"" + Dir() + "\"",
         true},
        {"a value for --help", {"--help=yes"}, "option \"--help\" takes no value", true},
        {"a value for --summary", {"--summary=1"}, "option \"--summary\" takes no value", true},
        {"a value for --all", {"--all=yes"}, "option \"--all\" takes no value", true},
        {"a short option that is not one", {"-x"}, "unknown option \"-x\"", true},
        {"a value for a short option", {"-h=1"}, "unknown option \"-h=1\"", true},
        {"an empty file after =", {"--info=", Dir()}, "option \"--info\" needs a file", true},
        {"--ignore without its value",
         {Dir(), "--ignore"},
         "option \"--ignore\" needs finding ids",
         true},
        {"a missing directory is named as the directory",
         {(m_dir.Path() / "nowhere").string()},
         "nowhere: cannot be read as a directory: " +
             SystemText(std::errc::no_such_file_or_directory),
         false},
        {"a file for the directory",
         {(m_dir.Path() / "romdb.dat").string()},
         "romdb.dat: cannot be read as a directory: " + SystemText(std::errc::not_a_directory),
         false},
        {"a directory for a list file",
         {(m_dir.Path() / "folder").string()},
         (fs::path("folder") / "romdb.dat").string() +
             ": cannot be read: " + SystemText(std::errc::is_a_directory),
         false},
        {"a list file named elsewhere that is missing",
         {"--list", (m_dir.Path() / "none.dat").string(), Dir()},
         "none.dat: cannot be read: " + SystemText(std::errc::no_such_file_or_directory),
         false},
        {"every file named elsewhere: the directory is not looked at",
         {"--list", (m_dir.Path() / "none.dat").string(), "--info", "i", "--settings", "s",
          (m_dir.Path() / "nowhere").string()},
         "none.dat: cannot be read: " + SystemText(std::errc::no_such_file_or_directory),
         false},
    };
    const std::string tryHelp = "Try \"vantorcl-check --help\" for more information.\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const testing::CheckRun run = Run(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vantorcl-check: " + c.message + "\n" + (c.usage ? tryHelp : ""));
        EXPECT_EQ(run.out, "");

        // Asked for JSON, the run prints a JSON document with the error as well (but an
        // unknown format is no JSON).
        if (c.args[0].starts_with("--format"))
        {
            continue;
        }
        for (const std::vector<std::string>& json : {std::vector<std::string>{"--format=json"},
                                                     std::vector<std::string>{"--format", "json"}})
        {
            std::vector<std::string> args = json;
            args.insert(args.end(), c.args.begin(), c.args.end());
            const testing::CheckRun jsonRun = Run(args);
            EXPECT_EQ(jsonRun.status, 2);
            EXPECT_EQ(jsonRun.out, "{\"error\": " + JsonString(c.message) + "}\n");
        }
    }
    // An unknown format cannot be JSON: the usage error alone, on standard error.
    EXPECT_EQ(Run({"--format=json", "--format=xml"}).out, "");
}

// The reasons the system gives for a list file it cannot read, not only "cannot be read".
TEST_F(CommandLineTest, AnUnreadableListFileIsToldWhy)
{
    const fs::path list = m_dir.Path() / "romdb.dat";
    struct Case
    {
        const char* name;
        // Called with romdb.dat freshly written; it puts the file into the state to be tested and
        // returns false to have the case skipped.
        std::function<bool()> make; // false: cannot be made here
        std::string reason;
    };
    const Case cases[] = {
        {"missing", [&] { return fs::remove(list); },
         SystemText(std::errc::no_such_file_or_directory)},
        {"a directory", [&] { return fs::remove(list) && fs::create_directory(list); },
         SystemText(std::errc::is_a_directory)},
#ifdef VANTORCL_TEST_SPECIAL_FILES
        {"a FIFO",
         [&]
         {
             fs::remove(list);
             vantorcl::testing::MakeFifo(list);
             return true;
         },
         "not a regular file"},
#endif
#ifndef _WIN32
        // The owner's read permission taken away; root reads it anyway.
        {"no permission to read",
         [&]
         {
             fs::permissions(list, fs::perms::none);
             return ::geteuid() != 0;
         },
         SystemText(std::errc::permission_denied)},
#endif
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case removes or changes the file, so it is written again before the next make,
        // whose fs::remove is true only when there is something to remove.
        m_dir.Write("romdb.dat", "Alpha\r\n");
        if (!c.make())
        {
            continue;
        }
        const testing::CheckRun run = Run({Dir()});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vantorcl-check: romdb.dat: cannot be read: " + c.reason + "\n");
        std::error_code ignored;
        // Clears the path for the next Write, whatever stands there by now. Both calls report a
        // failure in the error code instead of throwing, which the "missing" case needs, since it
        // leaves no file to change.
        fs::permissions(list, fs::perms::owner_all, ignored);
        fs::remove_all(list, ignored);
    }
#ifdef VANTORCL_TEST_HELD_FILES
    // Held by another program without sharing, Windows refuses every open of the file.
    m_dir.Write("romdb.dat", "Alpha\r\n");
    {
        const vantorcl::testing::HeldWithoutSharing held(list);
        EXPECT_EQ(Run({Dir()}).err, "vantorcl-check: romdb.dat: cannot be read: " +
                                        SystemText(std::errc::permission_denied) + "\n");
    }
#endif
}

TEST_F(CommandLineTest, HelpAndVersionGiveExitStatusZero)
{
    const testing::CheckRun helpAlone = Run({"--help"});
    EXPECT_EQ(helpAlone.status, 0);
    ASSERT_FALSE(helpAlone.lines.empty());
    EXPECT_EQ(helpAlone.lines[0], "Usage: vantorcl-check [OPTION]... [DIR]");
    // Every finding id is explained.
    for (const char* id :
         {"missing-section", "missing-key", "unreached-section", "section-collision",
          "duplicate-name", "repeated-section", "repeated-key", "value-cut", "level-out-of-scale",
          "level-empty", "read-differently-on-windows", "mixed-encoding", "encoding-mismatch",
          "control-character", "not-text", "settings", "file-name-case", "file-name-ambiguous"})
    {
        EXPECT_NE(helpAlone.out.find(std::string("  ") + id + ", "), std::string::npos) << id;
    }
    for (const std::string& line : helpAlone.lines)
    {
        EXPECT_LE(line.size(), 78U) << line;
    }

    for (const char* option : {"--version", "-V"})
    {
        SCOPED_TRACE(option);
        const testing::CheckRun version = Run({option});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, "vantorcl-check (VantorCL) " VANTORCL_VERSION "\n");
    }
    const testing::CheckRun shortHelp = Run({"-h", Dir()});
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, helpAlone.out);
}

// A list with more names without a section than a report shows of one kind (a file that is
// no list has hundreds of thousands): the first of them are shown, all are counted.
TEST_F(CommandLineTest, EachKindShowsItsFirstFindingsUnlessAllAreAskedFor)
{
    const std::size_t missing = kShownPerKind + 5;
    std::string list = "Alpha\r\n";
    for (std::size_t i = 1; i <= missing; ++i)
    {
        list += "Name " + std::to_string(i) + "\r\n";
    }
    m_dir.Write("romdb.dat", list);
    const auto count = [](const std::string& text, const std::string& what)
    {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1))
        {
            ++n;
        }
        return n;
    };
    const std::string kindLine = "missing-section: " + std::to_string(missing) + " warnings";

    const testing::CheckRun shown = Run({Dir()});
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(count(shown.out, "[missing-section]"), kShownPerKind);
    // The first in the list's order: the last shown is on line kShownPerKind + 1.
    EXPECT_NE(shown.out.find("romdb.dat:" + std::to_string(kShownPerKind + 1) +
                             ": warning: no "
                             "section \"Name" +
                             std::to_string(kShownPerKind) + "\""),
              std::string::npos);
    EXPECT_EQ(shown.out.find("\"Name" + std::to_string(kShownPerKind + 1) + "\""),
              std::string::npos);
    EXPECT_EQ(Lines(shown.lines.end() - 4, shown.lines.end()),
              (Lines{kindLine + " (the first " + std::to_string(kShownPerKind) +
                         " shown; --all shows every one)",
                     kRepeatedKeyCount, kUnreachedCount,
                     std::to_string(missing + 1) + " names, 2 sections: 1 error, " +
                         std::to_string(missing + 1) + " warnings"}));

    const testing::CheckRun all = Run({"--all", Dir()});
    EXPECT_EQ(count(all.out, "[missing-section]"), missing);
    EXPECT_EQ(all.lines[all.lines.size() - 4], kindLine);

    const testing::CheckRun json = Run({"--format=json", Dir()});
    EXPECT_EQ(count(json.out, "\"id\": \"missing-section\", \"message\""), kShownPerKind);
    EXPECT_NE(json.out.find("{\"id\": \"missing-section\", \"severity\": \"warning\", "
                            "\"count\": " +
                            std::to_string(missing) +
                            ", \"shown\": " + std::to_string(kShownPerKind) + "}"),
              std::string::npos);
    EXPECT_NE(json.out.find("\"warnings\": " + std::to_string(missing + 1)), std::string::npos);

    // The summary view shows one of each kind anyway.
    const testing::CheckRun summary = Run({"--summary", Dir()});
    EXPECT_EQ(summary.lines[0], kindLine + ", the first:");
}

// Findings are made out of report order (the info and settings files are read before the
// list's names are checked; what a file's lines show together is known at its end) and of one
// kind in more than one file: --all shows every one by file and line, and without it each kind
// shows the first of those, in the same order.
TEST_F(CommandLineTest, AllShowsEveryFindingInReportOrderTheOthersTheFirstOfEachKind)
{
    const std::size_t many = kShownPerKind + 20;
    // Line 1 ends with an LF alone, line 2 is Windows-1252 among UTF-8 names (mixed-encoding),
    // then names that reach no section, each with a control byte.
    std::string list = "Alpha\nCaf\xE9\r\n";
    for (std::size_t i = 0; i < many; ++i)
    {
        list += "Caf\xC3\xA9\x01" + std::to_string(i) + "\r\n";
    }
    m_dir.Write("romdb.dat", list);
    // More headings with a ']' inside their names than a kind shows, each reached by no name.
    std::string info =
        "[Alpha]\r\nMICROCODE=\x01\r\nMICROCODE=N\r\npl=9\r\nRS=" + std::string(900, 'r') +
        "\r\n[Beta]]\r\npl=\x02\r\n";
    for (std::size_t i = 0; i < many; ++i)
    {
        info += "[Gamma" + std::to_string(i) + "]]\r\n";
    }
    m_dir.Write("rominfo.dat", info);
    m_dir.Write("vantorcl.ini", "[SETTINGS]\r\nfirstime=x\x03\r\n");

    // The finding lines, each as (file, line, id).
    struct Place
    {
        std::string file;
        std::uint32_t line = 0;
        std::string id;
    };
    const auto findings = [](const testing::CheckRun& run)
    {
        std::vector<std::string> lines;
        for (const std::string& line : run.lines)
        {
            if (line.ends_with("]") && line.find(": ") != std::string::npos)
            {
                lines.push_back(line);
            }
        }
        return lines;
    };
    const auto place = [](const std::string& line)
    {
        const std::size_t colon = line.find(':');
        Place p{line.substr(0, colon)};
        if (line[colon + 1] != ' ')
        {
            p.line = static_cast<std::uint32_t>(std::stoul(line.substr(colon + 1)));
        }
        p.id = line.substr(line.rfind('[') + 1);
        p.id.pop_back();
        return p;
    };
    const std::vector<std::string> fileOrder = {"romdb.dat", "rominfo.dat", "vantorcl.ini"};
    const auto rank = [&](const std::string& file)
    { return std::find(fileOrder.begin(), fileOrder.end(), file) - fileOrder.begin(); };

    const std::vector<std::string> all = findings(Run({"--all", Dir()}));
    // Each name a control-character and a missing-section, "Caf\xE9" a missing-section too,
    // each Gamma heading a read-differently-on-windows and an unreached-section, 14 others.
    ASSERT_EQ(all.size(), 4 * many + 15);
    for (std::size_t i = 1; i < all.size(); ++i)
    {
        const Place before = place(all[i - 1]);
        const Place after = place(all[i]);
        EXPECT_TRUE(rank(before.file) < rank(after.file) ||
                    (before.file == after.file && before.line <= after.line))
            << all[i - 1] << "\n  before\n"
            << all[i];
    }
    // What the list's lines show together comes first, on the file and on lines 1 and 2.
    EXPECT_EQ(place(all[0]).id, "not-text");
    EXPECT_EQ(place(all[1]).id, "read-differently-on-windows");
    EXPECT_EQ(place(all[2]).id, "mixed-encoding");

    std::vector<std::string> firstOfEach;
    std::map<std::string, std::size_t> seen;
    for (const std::string& line : all)
    {
        if (++seen[place(line).id] <= kShownPerKind)
        {
            firstOfEach.push_back(line);
        }
    }
    EXPECT_EQ(findings(Run({Dir()})), firstOfEach);

    // The same in JSON, the names with them.
    const auto jsonFindings = [](const testing::CheckRun& run)
    {
        std::vector<std::string> objects;
        for (const std::string& line : run.lines)
        {
            if (line.starts_with("    {\"file\""))
            {
                objects.push_back(line.back() == ',' ? line.substr(0, line.size() - 1) : line);
            }
        }
        return objects;
    };
    const std::vector<std::string> allJson = jsonFindings(Run({"--all", "--format=json", Dir()}));
    ASSERT_EQ(allJson.size(), all.size());
    std::vector<std::string> firstJson;
    seen.clear();
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        if (++seen[place(all[i]).id] <= kShownPerKind)
        {
            firstJson.push_back(allJson[i]);
        }
    }
    EXPECT_EQ(jsonFindings(Run({"--format=json", Dir()})), firstJson);
}

TEST_F(CommandLineTest, DoubleDashEndsTheOptions)
{
    const std::filesystem::path dashed = m_dir.Path() / "-list";
    std::filesystem::create_directory(dashed);
    // Only the list is copied. The info file and the settings file are therefore absent, which
    // gives one warning each, and the list's one name is counted with 0 sections.
    std::filesystem::copy(m_dir.Path() / "romdb.dat", dashed / "romdb.dat");
    const testing::CheckRun run = Run({"--", dashed.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines.back(), "1 name, 0 sections: 0 errors, 2 warnings");
}

// A report that cannot be written (standard output closed, a full disk) is a failure, not a
// clean run.
TEST_F(CommandLineTest, AReportThatCannotBeWrittenGivesExitStatusTwo)
{
    for (const char* format : {"--format=text", "--format=json"})
    {
        SCOPED_TRACE(format);
        std::ostringstream out;
        // A stream with badbit set refuses all output, like a closed standard output. RunCheck is
        // called directly because RunIn makes its own streams.
        out.setstate(std::ios::badbit);
        std::ostringstream err;
        // The fixture has findings, so a run that overlooked the failed write would give 1, not 2.
        EXPECT_EQ(RunCheck({format, Dir()}, out, err), 2);
        EXPECT_EQ(err.str(), "vantorcl-check: the report could not be written\n");
    }
}

} // namespace
} // namespace vantorcl::check
