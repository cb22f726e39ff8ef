/*
 * Tests the load of a list file and its info file into a list. A test writes the bytes of the
 * files it needs into a temporary directory, loads, and compares the resulting rows and messages
 * with what it expects. The cases run from odd names and line ends to an unreadable file and a
 * list that fails halfway.
 */
#include "list/full_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "list/in_memory_list.h"
#include "tests/list/list_test_support.h"
#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

using testing::AddEntry;
using testing::Entry;
using testing::InfoFileText;
using testing::Names;
using testing::Rows;
using Messages = std::vector<std::string>;

class FullLoadTest : public ::testing::Test
{
protected:
    void WriteList(const std::string& bytes) { m_dir.Write("romdb.dat", bytes); }
    void WriteInfo(const std::string& bytes) { m_dir.Write("rominfo.dat", bytes); }
    void Load(ListModel& list) { LoadAllRoms(list, m_dir.Path(), m_messages); }

    testing::TempDir m_dir;
    testing::RecordingMessages m_messages;
    InMemoryList m_list;
};

TEST_F(FullLoadTest, AddsEveryNonEmptyLineWithItsInfoValues)
{
    // Spaces and underscores do not count when a name is looked up: "Big Race 64" and "BigRace_64"
    // both find the section BigRace64. Empty lines add nothing, but a line of two spaces is a row,
    // and a repeated name is added again.
    WriteInfo(InfoFileText({
        {"BigRace64", "PLY", "5", "100%", "Perfect"},
        {"Space", "VSPEX", "3", "80%", "Slow menus"},
    }));
    WriteList("Big Race 64\r\n\r\nBigRace_64\r\nUnknown Rom\r\n  \r\nBig Race 64\r\n\r\n");
    Load(m_list);
    EXPECT_EQ(Rows(m_list), (std::vector<RomEntry>{
                                Entry("Big Race 64", "PLY", "5", "100%", "Perfect"),
                                Entry("BigRace_64", "PLY", "5", "100%", "Perfect"),
                                Entry("Unknown Rom"),
                                Entry("  "),
                                Entry("Big Race 64", "PLY", "5", "100%", "Perfect"),
                            }));
    EXPECT_TRUE(m_messages.shown.empty());
}

TEST_F(FullLoadTest, NamesKeepTheirBytesAndFindTheirSections)
{
    using namespace std::string_literals;
    WriteInfo(InfoFileText({
        {"Tab\tName", "PLYEX", "4", "90%", "tab kept"},
        {"Caf\xE9", "PLYLX", "2", "50%", "8-bit"},
    }));
    // A lone line feed, a lone carriage return and the pair each end a line, which makes four
    // rows. The s suffix keeps the zero byte; as a plain C string the text would stop there.
    WriteList("Tab\tName\n_Caf\xE9_\r __ \n\0x\r\n"s);
    Load(m_list);
    EXPECT_EQ(Rows(m_list), (std::vector<RomEntry>{
                                Entry("Tab\tName", "PLYEX", "4", "90%", "tab kept"),
                                Entry("_Caf\xE9_", "PLYLX", "2", "50%", "8-bit"),
                                // Its section name is empty: no values.
                                Entry(" __ "),
                                Entry("\0x"s),
                            }));
    EXPECT_TRUE(m_messages.shown.empty());
}

TEST_F(FullLoadTest, AddsToTheRowsAlreadyThere)
{
    // The last line has no line end and still counts. The load does not clear the list, so two
    // loads give four rows.
    WriteList("a\r\nb");
    Load(m_list);
    Load(m_list);
    EXPECT_EQ(Names(m_list), (std::vector<std::string>{"a", "b", "a", "b"}));
}

TEST_F(FullLoadTest, AnEmptyListFileAddsNothingAndSaysNothing)
{
    for (const char* bytes : {"", "\r\n", "\n\r\n\r"})
    {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        WriteList(bytes);
        Load(m_list);
        EXPECT_EQ(m_list.RowCount(), 0U);
        EXPECT_TRUE(m_messages.shown.empty());
    }
}

TEST_F(FullLoadTest, AListFileThatCannotBeReadIsReportedOnce)
{
    // A row from before the load, to show that a failed read leaves the list as it was.
    AddEntry(m_list, Entry("kept"));
    struct Case
    {
        const char* name;
        void (*make)(const std::filesystem::path& dir);
    };
    const Case cases[] = {
        {"missing", [](const std::filesystem::path&) {}},
        {"a directory", [](const std::filesystem::path& dir)
         { std::filesystem::create_directory(dir / "romdb.dat"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        c.make(dir.Path());
        testing::RecordingMessages messages;
        LoadAllRoms(m_list, dir.Path(), messages);
        EXPECT_EQ(messages.shown, Messages{std::string(kListFileErrorMessage)});
        EXPECT_EQ(Names(m_list), std::vector<std::string>{"kept"});
    }
}

TEST_F(FullLoadTest, AListThatRefusesStopsTheLoadWithOneMessage)
{
    using Operation = testing::FailingList::Operation;
    using Failure = testing::FailingList::Failure;
    WriteInfo(InfoFileText({
        {"A", "ma", "1", "10", "ca"},
        {"B", "mb", "2", "20", "cb"},
        {"C", "mc", "3", "30", "cc"},
    }));
    WriteList("A\r\nB\r\nC\r\n");
    struct Case
    {
        const char* name;
        Operation operation;
        // Counts the calls of that one operation over the whole load, from 1. With four sub-items
        // to a row, call 7 is the third one of row two (4 + 3) and call 12 the fourth one of row
        // three (8 + 4).
        int failOnCall;
        Failure failure;
        // What must be left: the finished rows and the sub-items set before the failing call.
        // Nothing is rolled back, so B keeps "mb" and "2" but has no "20".
        std::vector<RomEntry> rows;
    };
    const Case cases[] = {
        {"first row refused", Operation::AddItem, 1, Failure::Refused, {}},
        {"third row out of memory",
         Operation::AddItem,
         3,
         Failure::OutOfMemory,
         {Entry("A", "ma", "1", "10", "ca"), Entry("B", "mb", "2", "20", "cb")}},
        {"second row's third sub-item refused",
         Operation::SetSubItem,
         7,
         Failure::Refused,
         {Entry("A", "ma", "1", "10", "ca"), Entry("B", "mb", "2")}},
        {"first sub-item fails otherwise",
         Operation::SetSubItem,
         1,
         Failure::OtherError,
         {Entry("A")}},
        {"last sub-item of the last row",
         Operation::SetSubItem,
         12,
         Failure::Refused,
         {Entry("A", "ma", "1", "10", "ca"), Entry("B", "mb", "2", "20", "cb"),
          Entry("C", "mc", "3", "30")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::FailingList list(c.operation, c.failOnCall, c.failure);
        testing::RecordingMessages messages;
        LoadAllRoms(list, m_dir.Path(), messages);
        EXPECT_EQ(messages.shown, Messages{std::string(kListFileErrorMessage)});
        EXPECT_EQ(Rows(list), c.rows);
    }
}

TEST_F(FullLoadTest, RowsLoadedIntoASortedListStandInSortOrder)
{
    WriteInfo(InfoFileText({
        {"Alpha", "PLY", "5", "", ""},
        {"beta", "vspex", "1", "", ""},
        {"Gamma", "PLY", "3", "", ""},
        {"delta", "aaa", "4", "", ""},
    }));
    WriteList("Gamma\r\nAlpha\r\ndelta\r\nbeta\r\n");
    // Set before the load, so rows are sorted as they come in. A row is added with its name first
    // and gets its MicroCode after, so its place can still change then.
    m_list.SetSortKey(1);
    m_list.SetSortOrder(1);
    m_list.SetSorted(true);
    Load(m_list);
    // Descending by MicroCode without regard to case: vspex, PLY, PLY, aaa. Compared by bytes,
    // "aaa" would stand above "PLY". Gamma and Alpha tie and keep their order in the file.
    EXPECT_EQ(Names(m_list), (std::vector<std::string>{"beta", "Gamma", "Alpha", "delta"}));
    EXPECT_EQ(m_list.SortKey(), 1);
    EXPECT_EQ(m_list.SortOrder(), 1);
    EXPECT_TRUE(m_list.Sorted());
}

} // namespace
} // namespace vantorcl
