// Lists made for a system whose file names ignore letter case ship as ROMDB.DAT, RomInfo.dat,
// VantorCL.ini. One table of program directories, each read by every reader of the three
// files (the full load, the search, the settings reads) and examined as the checker does:
// all must choose the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/ascii_case.h"
#include "data/file_name_cache.h"
#include "data/info_section.h"
#include "data/program_file_lookup.h"
#include "data/program_files.h"
#include "data/settings.h"
#include "list/full_load.h"
#include "list/keyword_search.h"
#include "tests/list/list_test_support.h"
#include "tests/support/counting_file_access.h"
#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

namespace fs = std::filesystem;
using testing::Entry;
using testing::InMemoryList;
using testing::Rows;
using Messages = std::vector<std::string>;

enum class Kind
{
    File,            // a regular file that names itself in its text
    Directory,       // an empty directory
    Link,            // a symbolic link to such a file elsewhere
    LinkToNothing,   // a symbolic link whose target does not exist
    LinkToDirectory, // a symbolic link to a directory
};

struct Item
{
    const char* name;
    Kind kind = Kind::File;
};

// What a reader of one of the three names should find: the name chosen (nullptr: none), and
// every name a checker should list as a candidate, in byte order.
struct Expect
{
    const char* chosen;
    std::vector<std::string> candidates;
};

struct Case
{
    const char* name;
    std::vector<Item> items;
    Expect list;
    Expect info;
    Expect settings;
    // Only where the file system tells letter cases apart (two names of one spelling).
    bool needsCaseSensitiveNames = false;
};

#if defined(_WIN32)
bool IsLink(Kind kind)
{
    return kind == Kind::Link || kind == Kind::LinkToNothing || kind == Kind::LinkToDirectory;
}
#endif

std::vector<Case> Cases()
{
    return {
        {"exact names",
         {{"romdb.dat"}, {"rominfo.dat"}, {"vantorcl.ini"}},
         {"romdb.dat", {"romdb.dat"}},
         {"rominfo.dat", {"rominfo.dat"}},
         {"vantorcl.ini", {"vantorcl.ini"}}},
        {"upper case",
         {{"ROMDB.DAT"}, {"ROMINFO.DAT"}, {"VANTORCL.INI"}},
         {"ROMDB.DAT", {"ROMDB.DAT"}},
         {"ROMINFO.DAT", {"ROMINFO.DAT"}},
         {"VANTORCL.INI", {"VANTORCL.INI"}}},
        {"mixed case",
         {{"Romdb.dat"}, {"RomInfo.dat"}, {"VantorCL.ini"}},
         {"Romdb.dat", {"Romdb.dat"}},
         {"RomInfo.dat", {"RomInfo.dat"}},
         {"VantorCL.ini", {"VantorCL.ini"}}},
        {"two candidates with the exact one",
         {{"ROMDB.DAT"},
          {"romdb.dat"},
          {"rominfo.dat"},
          {"RomInfo.dat"},
          {"vantorcl.ini"},
          {"VANTORCL.INI"}},
         {"romdb.dat", {"ROMDB.DAT", "romdb.dat"}},
         {"rominfo.dat", {"RomInfo.dat", "rominfo.dat"}},
         {"vantorcl.ini", {"VANTORCL.INI", "vantorcl.ini"}},
         true},
        {"two candidates without the exact one: the first in byte order",
         {{"RomDB.dat"},
          {"ROMDB.DAT"},
          {"rominfo.DAT"},
          {"RomInfo.dat"},
          {"vantorCL.INI"},
          {"VantorCL.ini"}},
         {"ROMDB.DAT", {"ROMDB.DAT", "RomDB.dat"}},
         {"RomInfo.dat", {"RomInfo.dat", "rominfo.DAT"}},
         {"VantorCL.ini", {"VantorCL.ini", "vantorCL.INI"}},
         true},
        {"directories of the exact names",
         {{"romdb.dat", Kind::Directory},
          {"rominfo.dat", Kind::Directory},
          {"vantorcl.ini", Kind::Directory}},
         {nullptr, {}},
         {nullptr, {}},
         {nullptr, {}}},
        {"a directory of the exact name beside a file in another case",
         {{"romdb.dat", Kind::Directory},
          {"ROMDB.DAT"},
          {"rominfo.dat", Kind::Directory},
          {"RomInfo.dat"},
          {"vantorcl.ini", Kind::Directory},
          {"Vantorcl.INI"}},
         {"ROMDB.DAT", {"ROMDB.DAT"}},
         {"RomInfo.dat", {"RomInfo.dat"}},
         {"Vantorcl.INI", {"Vantorcl.INI"}},
         true},
        {"symbolic links in another case",
         {{"RomDB.dat", Kind::Link}, {"ROMINFO.dat", Kind::Link}, {"VantorCL.INI", Kind::Link}},
         {"RomDB.dat", {"RomDB.dat"}},
         {"ROMINFO.dat", {"ROMINFO.dat"}},
         {"VantorCL.INI", {"VantorCL.INI"}}},
        {"links to nothing or to a directory are no candidates",
         {{"ROMDB.DAT", Kind::LinkToNothing},
          {"RomDB.dat"},
          {"ROMINFO.DAT", Kind::LinkToDirectory},
          {"rominfo.DAT"},
          {"VANTORCL.INI", Kind::LinkToNothing}},
         {"RomDB.dat", {"RomDB.dat"}},
         {"rominfo.DAT", {"rominfo.DAT"}},
         {nullptr, {}},
         true},
        {"names that only look alike",
         {{"romdb.dat.bak"},
          {"romdb_dat"},
          {"ROMDB.DA"},
          {"rominfo.dat~"},
          {" vantorcl.ini"},
          {"vantorcl.ini.txt"}},
         {nullptr, {}},
         {nullptr, {}},
         {nullptr, {}}},
    };
}

// Whether the file system under `dir` keeps two names that differ only in letter case apart.
bool TellsLetterCasesApart(const testing::TempDir& dir)
{
    const fs::path probe = dir.Write("case-probe", "");
    std::error_code error;
    const bool apart = !fs::exists(dir.Path() / "CASE-PROBE", error);
    fs::remove(probe);
    return apart;
}

// A program directory holding the row's items. Each file's text names the file, as the
// reader of its name would show it: the list a ROM of the file's name, the info file that
// name as the MICROCODE of every list file's ROM, the settings file it as `clversion`.
class ProgramDir final
{
public:
    explicit ProgramDir(const Case& c)
    {
        fs::create_directory(m_outside.Path() / "folder");
        for (const Item& item : c.items)
        {
            Make(c, item);
        }
    }

    const fs::path& Path() const { return m_dir.Path(); }

private:
    void Make(const Case& c, const Item& item)
    {
        const fs::path path = m_dir.Path() / item.name;
        switch (item.kind)
        {
        case Kind::File:
            m_dir.Write(item.name, Text(c, item.name));
            break;
        case Kind::Directory:
            fs::create_directory(path);
            break;
        case Kind::Link:
            fs::create_symlink(
                m_outside.Write(std::string("target of ") + item.name, Text(c, item.name)), path);
            break;
        case Kind::LinkToNothing:
            fs::create_symlink(m_outside.Path() / "nothing", path);
            break;
        case Kind::LinkToDirectory:
            fs::create_directory_symlink(m_outside.Path() / "folder", path);
            break;
        }
    }

    // The text of a file named `name`, by the file it stands in for.
    static std::string Text(const Case& c, const std::string& name)
    {
        if (EqualIgnoringAsciiCase(name, kListFileName))
        {
            return name + "\r\n";
        }
        if (EqualIgnoringAsciiCase(name, kSettingsFileName))
        {
            return "[SETTINGS]\r\nclversion=" + name + "\r\nfirstime=1\r\n";
        }
        std::string info;
        for (const Item& item : c.items)
        {
            info += "[" + InfoSectionFor(item.name) + "]\r\nMICROCODE=" + name + "\r\n";
        }
        return info;
    }

    testing::TempDir m_dir;
    testing::TempDir m_outside;
};

// The rows a load or a search should give, and its messages.
std::vector<RomEntry> ExpectedRows(const Case& c)
{
    if (c.list.chosen == nullptr)
    {
        return {};
    }
    return {Entry(c.list.chosen, c.info.chosen != nullptr ? c.info.chosen : "")};
}

Messages ExpectedMessages(const Case& c)
{
    return c.list.chosen == nullptr ? Messages{std::string(kListFileErrorMessage)} : Messages{};
}

class ProgramFileCaseTest : public ::testing::Test
{
protected:
    // Runs `body` for every row this system can make, each in a directory of its own.
    template <typename Body> void ForEachCase(Body body)
    {
        testing::TempDir probe;
        const bool apart = TellsLetterCasesApart(probe);
        for (const Case& c : Cases())
        {
            SCOPED_TRACE(c.name);
#if defined(_WIN32)
            // Symbolic links there need rights a test does not have.
            const bool makeable = std::none_of(c.items.begin(), c.items.end(),
                                               [](const Item& item) { return IsLink(item.kind); });
#else
            const bool makeable = true;
#endif
            if ((c.needsCaseSensitiveNames && !apart) || !makeable)
            {
                continue;
            }
            const ProgramDir dir(c);
            body(c, dir.Path());
        }
    }
};

TEST_F(ProgramFileCaseTest, TheFullLoadReadsTheChosenListAndInfoFiles)
{
    ForEachCase(
        [](const Case& c, const fs::path& dir)
        {
            InMemoryList list;
            testing::RecordingMessages messages;
            LoadAllRoms(list, dir, messages);
            EXPECT_EQ(Rows(list), ExpectedRows(c));
            EXPECT_EQ(messages.shown, ExpectedMessages(c));
        });
}

TEST_F(ProgramFileCaseTest, TheSearchReadsTheSameFilesAsTheFullLoad)
{
    ForEachCase(
        [](const Case& c, const fs::path& dir)
        {
            InMemoryList list;
            testing::AddEntry(list, Entry("before"));
            testing::RecordingMessages messages;
            SearchRoms(list, dir, "Db", messages);
            EXPECT_EQ(Rows(list), ExpectedRows(c));
            EXPECT_EQ(messages.shown, ExpectedMessages(c));
        });
}

TEST_F(ProgramFileCaseTest, TheSettingsReadsUseTheChosenSettingsFile)
{
    ForEachCase(
        [](const Case& c, const fs::path& dir)
        {
            const bool found = c.settings.chosen != nullptr;
            EXPECT_EQ(ReadListVersion(dir), found ? c.settings.chosen : "");
            // Every settings file of the table says firstime=1; without one the list fills.
            EXPECT_EQ(ShouldFillListAtOpening(dir), !found);
        });
}

TEST_F(ProgramFileCaseTest, TheCheckerSeesTheSameChoiceAndEveryCandidate)
{
    testing::TempDir probe;
    // Where the file system ignores case itself (Windows), the exact name opens the file in
    // whatever case it has, and no file is found by ignoring case.
    const bool apart = TellsLetterCasesApart(probe);
    ForEachCase(
        [apart](const Case& c, const fs::path& dir)
        {
            const std::pair<std::string_view, const Expect*> files[] = {
                {kListFileName, &c.list},
                {kInfoFileName, &c.info},
                {kSettingsFileName, &c.settings},
            };
            for (const auto& [name, expect] : files)
            {
                SCOPED_TRACE(std::string(name));
                const FileNameCandidates seen = ExamineProgramFile(dir, name);
                const FoundFile found = FindProgramFile(dir, name);
                EXPECT_EQ(seen.chosen, found);
                if (!apart)
                {
                    const bool there = expect->chosen != nullptr;
                    EXPECT_EQ(found, (FoundFile{dir / name, there ? FileNameMatch::Exact
                                                                  : FileNameMatch::Missing}));
                    EXPECT_EQ(seen.names.size(), there ? 1U : 0U);
                    continue;
                }
                EXPECT_EQ(seen.names, expect->candidates);
                if (expect->chosen == nullptr)
                {
                    EXPECT_EQ(found, (FoundFile{dir / name, FileNameMatch::Missing}));
                    EXPECT_FALSE(seen.FoundByLetterCase());
                }
                else
                {
                    const bool exact = name == expect->chosen;
                    EXPECT_EQ(found,
                              (FoundFile{dir / expect->chosen, exact ? FileNameMatch::Exact
                                                                     : FileNameMatch::LetterCase}));
                    EXPECT_EQ(seen.FoundByLetterCase(), !exact);
                }
                EXPECT_EQ(seen.Ambiguous(), expect->candidates.size() > 1);
            }
        });
}

// The directory is looked at only when a name is missing, and then once for both files of a
// load or a search, however many rows they hold.
TEST_F(ProgramFileCaseTest, ALoadOrASearchLooksAtTheDirectoryOnceAtMost)
{
    std::string list;
    for (int i = 0; i < 50; ++i)
    {
        list += "Rom " + std::to_string(i) + "\r\n";
    }
    struct Case
    {
        const char* name;
        const char* listFile;
        const char* infoFile;
        std::uint64_t looks;
    };
    const Case cases[] = {
        {"exact names", "romdb.dat", "rominfo.dat", 0},
        {"upper case", "ROMDB.DAT", "ROMINFO.DAT", 1},
        {"the info file in upper case", "romdb.dat", "ROMINFO.DAT", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        dir.Write(c.listFile, list);
        dir.Write(c.infoFile, "[Rom7]\r\nMICROCODE=found\r\n");
        testing::CountingDirectoryAccess access;
        const file_names::ScopedDirectoryAccess counted(access);
        const auto looks = [&access] { return access.stats; };
        InMemoryList loaded;
        InMemoryList found;
        testing::RecordingMessages messages;

#if defined(_WIN32)
        // The system finds the name in any case itself: no directory is looked at.
        const std::uint64_t expected = 0;
#else
        const std::uint64_t expected = c.looks;
#endif
        const std::uint64_t before = looks();
        LoadAllRoms(loaded, dir.Path(), messages);
        EXPECT_EQ(looks() - before, expected);
        SearchRoms(found, dir.Path(), "rom", messages);
        EXPECT_EQ(looks() - before, 2 * expected);

        EXPECT_EQ(loaded.RowCount(), 50U);
        EXPECT_EQ(Rows(found), Rows(loaded));
        EXPECT_EQ(Rows(loaded)[7], Entry("Rom 7", "found"));
        EXPECT_TRUE(messages.shown.empty());
    }
}

// Each read looks anew: a file renamed, added or removed while the program runs is found as
// it is at the next read, whichever reader it is.
TEST_F(ProgramFileCaseTest, AFileRenamedWhileTheProgramRunsIsFoundUnderItsNewName)
{
    testing::TempDir probe;
    const bool apart = TellsLetterCasesApart(probe);
    testing::TempDir dir;
    const auto settings = [&](const char* version)
    { return "[SETTINGS]\r\nclversion=" + std::string(version) + "\r\n"; };
    const auto load = [&]
    {
        InMemoryList list;
        testing::RecordingMessages messages;
        LoadAllRoms(list, dir.Path(), messages);
        return testing::Names(list);
    };
    using Names = std::vector<std::string>;

    // Nothing there yet, then files come in under other names and are renamed.
    EXPECT_EQ(ReadListVersion(dir.Path()), "");
    EXPECT_EQ(load(), Names{});
    dir.Write("settings.txt", settings("upper"));
    dir.Write("list.txt", "upper\r\n");
    fs::rename(dir.Path() / "settings.txt", dir.Path() / "VANTORCL.INI");
    fs::rename(dir.Path() / "list.txt", dir.Path() / "ROMDB.DAT");
    EXPECT_EQ(ReadListVersion(dir.Path()), "upper");
    EXPECT_EQ(load(), Names{"upper"});

    fs::rename(dir.Path() / "VANTORCL.INI", dir.Path() / "VantorCL.ini");
    fs::rename(dir.Path() / "ROMDB.DAT", dir.Path() / "RomDB.dat");
    EXPECT_EQ(ReadListVersion(dir.Path()), "upper");
    EXPECT_EQ(load(), Names{"upper"});
    if (!apart)
    {
        return; // two names of one spelling cannot be there side by side
    }

    // A name earlier in byte order comes in: it is chosen from the next read on.
    dir.Write("VANTORCL.ini", settings("earlier"));
    dir.Write("ROMDB.dat", "earlier\r\n");
    EXPECT_EQ(ReadListVersion(dir.Path()), "earlier");
    EXPECT_EQ(load(), Names{"earlier"});

    // The exact name wins over both, and when it goes the others are found again.
    dir.Write("vantorcl.ini", settings("exact"));
    dir.Write("romdb.dat", "exact\r\n");
    EXPECT_EQ(ReadListVersion(dir.Path()), "exact");
    EXPECT_EQ(load(), Names{"exact"});
    fs::remove(dir.Path() / "vantorcl.ini");
    fs::remove(dir.Path() / "romdb.dat");
    EXPECT_EQ(ReadListVersion(dir.Path()), "earlier");
    EXPECT_EQ(load(), Names{"earlier"});

    fs::remove(dir.Path() / "VANTORCL.ini");
    fs::remove(dir.Path() / "VantorCL.ini");
    EXPECT_EQ(ReadListVersion(dir.Path()), "");
}

} // namespace
} // namespace vantorcl
