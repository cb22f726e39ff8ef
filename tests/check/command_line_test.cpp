// The command line: options, files named elsewhere, silenced kinds and the exit statuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "check/run_check.h"
#include "tests/check/check_test_support.h"
#include "tests/support/temp_dir.h"

namespace vantorcl::check
{
namespace
{

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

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

TEST_F(CommandLineTest, FindingsGiveExitStatusOne)
{
    const testing::CheckRun run = Run({Dir()});
    EXPECT_EQ(run.lines,
              (Lines{kRepeatedKey, kUnreached, "1 name, 2 sections: 1 error, 1 warning"}));
    EXPECT_EQ(run.status, 1);
}

TEST_F(CommandLineTest, IgnoredKindsAreCountedButNotReported)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        Lines lines;
        int status;
    };
    const Case cases[] = {
        {"one kind",
         {"--ignore=unreached-section", Dir()},
         {kRepeatedKey, "1 name, 2 sections: 1 error, 0 warnings (1 ignored)"},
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
         {kRepeatedKey, kUnreached, "1 name, 2 sections: 1 error, 1 warning"},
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
    EXPECT_EQ(run.lines, (Lines{info + ":3: warning: pl \"6\" of section \"Beta\" is not a level "
                                       "of the scale 0 to 5 [level-out-of-scale]",
                                "1 name, 1 section: 0 errors, 1 warning"}));

    // The settings file elsewhere.
    m_dir.Write("vantorcl.ini", "");
    run = Run({Dir(), "--settings", (other.Path() / "settings.ini").string()});
    EXPECT_EQ(run.lines.back(), "1 name, 2 sections: 1 error, 1 warning");
}

TEST_F(CommandLineTest, UsageErrorsAndAnUnreadableListGiveExitStatusTwo)
{
    std::filesystem::create_directory(m_dir.Path() / "folder");
    std::filesystem::create_directory(m_dir.Path() / "folder" / "romdb.dat");
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    const std::string tryHelp = "Try \"vantorcl-check --help\" for more information.\n";
    const Case cases[] = {
        {"unknown option",
         {"--colour", Dir()},
         "vantorcl-check: unknown option \"--colour\"\n" + tryHelp},
        {"unknown finding id",
         {"--ignore=repeated-key,typo", Dir()},
         "vantorcl-check: unknown finding id \"typo\"\n" + tryHelp},
        {"empty finding id",
         {"--ignore=", Dir()},
         "vantorcl-check: unknown finding id \"\"\n" + tryHelp},
        {"unknown format",
         {"--format=xml", Dir()},
         "vantorcl-check: unknown format \"xml\" (text or json)\n" + tryHelp},
        {"option without its file",
         {Dir(), "--list"},
         "vantorcl-check: option \"--list\" needs a file\n" + tryHelp},
        {"two directories",
         {Dir(), Dir()},
         "vantorcl-check: more than one directory given: \"" + Dir() + "\"\n" + tryHelp},
        {"a value for --help",
         {"--help=yes"},
         "vantorcl-check: option \"--help\" takes no value\n" + tryHelp},
        {"no list file",
         {(m_dir.Path() / "nowhere").string()},
         "vantorcl-check: " + (fs::path("nowhere") / "romdb.dat").string() + ": cannot be read\n"},
        {"a directory for a list file",
         {(m_dir.Path() / "folder").string()},
         "vantorcl-check: " + (fs::path("folder") / "romdb.dat").string() + ": cannot be read\n"},
        {"a list file named elsewhere that is missing",
         {"--list", (m_dir.Path() / "none.dat").string(), Dir()},
         "vantorcl-check: none.dat: cannot be read\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const testing::CheckRun run = Run(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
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
          "read-differently-on-windows", "mixed-encoding", "control-character", "settings",
          "file-name-case", "file-name-ambiguous"})
    {
        EXPECT_NE(helpAlone.out.find(std::string("  ") + id + ", "), std::string::npos) << id;
    }
    for (const std::string& line : helpAlone.lines)
    {
        EXPECT_LE(line.size(), 78U) << line;
    }

    const testing::CheckRun version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vantorcl-check (VantorCL) " VANTORCL_VERSION "\n");
}

TEST_F(CommandLineTest, DoubleDashEndsTheOptions)
{
    const std::filesystem::path dashed = m_dir.Path() / "-list";
    std::filesystem::create_directory(dashed);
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
        out.setstate(std::ios::badbit);
        std::ostringstream err;
        EXPECT_EQ(RunCheck({format, Dir()}, out, err), 2);
        EXPECT_EQ(err.str(), "vantorcl-check: the report could not be written\n");
    }
}

} // namespace
} // namespace vantorcl::check
