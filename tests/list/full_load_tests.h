/*
 * Writes romdb.dat and, where values matter, rominfo.dat into a temporary directory, runs
 * LoadAllRoms on it, then compares the list's rows and the recorded messages with what is
 * expected. The fixture holds the directory, the recorder and the list under test, so a test that
 * loads twice adds to the same list. Cases that must not see each other's leftovers make their own
 * directory, recorder or list inside the loop. The suite is type-parameterized, so nothing runs
 * until a source file instantiates it with a list type.
 */
#pragma once

// The full load on a list, for every list: instantiated for the in-memory list and for the
// Qt model over its view (see list_contract_tests.h for what a list under test gives).

#include "list/full_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/list/list_test_support.h"
#include "tests/support/recording_messages.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace vantorcl::testing
{

using Messages = std::vector<std::string>;

template <typename ListUnderTest> class FullLoadTest : public ::testing::Test
{
protected:
    void WriteList(const std::string& bytes) { m_dir.Write("romdb.dat", bytes); }
    void WriteInfo(const std::string& bytes) { m_dir.Write("rominfo.dat", bytes); }
    void Load(ListModel& list) { LoadAllRoms(list, m_dir.Path(), m_messages); }

    testing::TempDir m_dir;
    testing::RecordingMessages m_messages;
    ListUnderTest m_under;
    // Bound to the list inside m_under, so it has to be declared after it: members are initialised
    // in the order they are declared.
    ListModel& m_list = m_under.List();
};

TYPED_TEST_SUITE_P(FullLoadTest);

// A line finds its section with blanks and underscores left out: "Big Race 64" and "BigRace_64"
// both look up BigRace64, while the row keeps the name as written. A name without a section still
// gets a row, with empty values.
TYPED_TEST_P(FullLoadTest, AddsEveryNonEmptyLineWithItsInfoValues)
{
    this->WriteInfo(InfoFileText({
        {"BigRace64", "PLY", "5", "100%", "Perfect"},
        {"Space", "VSPEX", "3", "80%", "Slow menus"},
    }));
    // Seven lines give five rows: the two empty lines are skipped, the line of two blanks counts
    // as a name, and the repeated name is added again.
    this->WriteList("Big Race 64\r\n\r\nBigRace_64\r\nUnknown Rom\r\n  \r\nBig Race 64\r\n\r\n");
    this->Load(this->m_list);
    EXPECT_EQ(Rows(this->m_list), (std::vector<RomEntry>{
                                      Entry("Big Race 64", "PLY", "5", "100%", "Perfect"),
                                      Entry("BigRace_64", "PLY", "5", "100%", "Perfect"),
                                      Entry("Unknown Rom"),
                                      Entry("  "),
                                      Entry("Big Race 64", "PLY", "5", "100%", "Perfect"),
                                  }));
    EXPECT_TRUE(this->m_messages.shown.empty());
}

TYPED_TEST_P(FullLoadTest, NamesKeepTheirBytesAndFindTheirSections)
{
    using namespace std::string_literals;
    this->WriteInfo(InfoFileText({
        {"Tab\tName", "PLYEX", "4", "90%", "tab kept"},
        {"Caf\xE9", "PLYLX", "2", "50%", "8-bit"},
    }));
    // The three line ends are mixed on purpose: "\n", a lone "\r" and "\r\n" each end a line. The
    // s suffix keeps the NUL byte; as a plain C string the text would stop before "\0x".
    this->WriteList("Tab\tName\n_Caf\xE9_\r __ \n\0x\r\n"s);
    this->Load(this->m_list);
    EXPECT_EQ(Rows(this->m_list), (std::vector<RomEntry>{
                                      Entry("Tab\tName", "PLYEX", "4", "90%", "tab kept"),
                                      Entry("_Caf\xE9_", "PLYLX", "2", "50%", "8-bit"),
                                      // Its section name is empty: no values.
                                      Entry(" __ "),
                                      Entry("\0x"s),
                                  }));
    EXPECT_TRUE(this->m_messages.shown.empty());
}

TYPED_TEST_P(FullLoadTest, AddsToTheRowsAlreadyThere)
{
    // The last line has no line end and still becomes a row.
    this->WriteList("a\r\nb");
    this->Load(this->m_list);
    this->Load(this->m_list);
    EXPECT_EQ(Names(this->m_list), (std::vector<std::string>{"a", "b", "a", "b"}));
}

TYPED_TEST_P(FullLoadTest, AnEmptyListFileAddsNothingAndSaysNothing)
{
    // A file that is there but holds no names is no error, unlike a missing one. The list and the
    // recorder are shared by the passes, so a row or message from one would also show in the next.
    for (const char* bytes : {"", "\r\n", "\n\r\n\r"})
    {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        this->WriteList(bytes);
        this->Load(this->m_list);
        EXPECT_EQ(this->m_list.RowCount(), 0U);
        EXPECT_TRUE(this->m_messages.shown.empty());
    }
}

TYPED_TEST_P(FullLoadTest, AListFileThatCannotBeReadIsReportedOnce)
{
    // This row stays through all the cases: a full load that fails leaves the rows it found, where
    // a failed search leaves an empty list.
    AddEntry(this->m_list, Entry("kept"));
    struct Case
    {
        const char* name;
        void (*make)(const std::filesystem::path& dir);
    };
    // A vector rather than an array, because the cases below are added only where the platform has
    // such files. The "missing" case makes nothing, so the directory stays empty.
    std::vector<Case> cases = {
        {"missing", [](const std::filesystem::path&) {}},
        {"a directory", [](const std::filesystem::path& dir)
         { std::filesystem::create_directory(dir / "romdb.dat"); }},
    };
#if VANTORCL_TEST_SPECIAL_FILES
    // None of these may make the load wait or run on for ever.
    cases.push_back(
        {"a FIFO", [](const std::filesystem::path& dir) { testing::MakeFifo(dir / "romdb.dat"); }});
    // Reading this device gives bytes without end, so a load that read until end of file would not
    // return.
    cases.push_back({"a link to /dev/zero", [](const std::filesystem::path& dir) {
                         std::filesystem::create_symlink(testing::kEndlessDevice,
                                                         dir / "romdb.dat");
                     }});
    cases.push_back({"a socket", [](const std::filesystem::path& dir)
                     { testing::MakeSocket(dir / "romdb.dat"); }});
#endif
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new directory per case, since each case puts something else at the same path.
        testing::TempDir dir;
        c.make(dir.Path());
        testing::RecordingMessages messages;
        LoadAllRoms(this->m_list, dir.Path(), messages);
        EXPECT_EQ(messages.shown, Messages{std::string(kListFileErrorMessage)});
        EXPECT_EQ(Names(this->m_list), std::vector<std::string>{"kept"});
    }
}

// The list is wrapped so that one chosen call fails. The expected rows also pin the order of the
// work: a row is added, then its sub-items 1 to 4 are set, before the next line's row is added.
TYPED_TEST_P(FullLoadTest, AListThatRefusesStopsTheLoadWithOneMessage)
{
    using Operation = testing::FailingList::Operation;
    using Failure = testing::FailingList::Failure;
    this->WriteInfo(InfoFileText({
        {"A", "ma", "1", "10", "ca"},
        {"B", "mb", "2", "20", "cb"},
        {"C", "mc", "3", "30", "cc"},
    }));
    this->WriteList("A\r\nB\r\nC\r\n");
    struct Case
    {
        const char* name;
        Operation operation;
        // Counted from 1 over the whole load, not per row.
        int failOnCall;
        Failure failure;
        std::vector<RomEntry> rows;
    };
    // With four sub-items a row, SetSubItem calls 1 to 4 belong to A, 5 to 8 to B and 9 to 12 to
    // C. Call 7 is therefore B's third, which leaves B with "mb" and "2"; call 12 is C's fourth,
    // so only the last value is absent.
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
        // Declared before the wrapper that refers to its list, so that it outlives it.
        TypeParam under;
        testing::FailingList list(under.List(), c.operation, c.failOnCall, c.failure);
        testing::RecordingMessages messages;
        LoadAllRoms(list, this->m_dir.Path(), messages);
        // Each kind of failure ends in the same single message, the one also shown for a list file
        // that cannot be read.
        EXPECT_EQ(messages.shown, Messages{std::string(kListFileErrorMessage)});
        // Nothing is rolled back: the rows added before the failure stay, the last one perhaps
        // half filled.
        EXPECT_EQ(Rows(list), c.rows);
    }
}

TYPED_TEST_P(FullLoadTest, RowsLoadedIntoASortedListStandInSortOrder)
{
    this->WriteInfo(InfoFileText({
        {"Alpha", "PLY", "5", "", ""},
        {"beta", "vspex", "1", "", ""},
        {"Gamma", "PLY", "3", "", ""},
        {"delta", "aaa", "4", "", ""},
    }));
    this->WriteList("Gamma\r\nAlpha\r\ndelta\r\nbeta\r\n");
    // Key 1 is the first sub-item and order 1 is descending: vspex, PLY, PLY, aaa. Byte order
    // would put "aaa" before "PLY" here, so the result also shows that letter case is disregarded.
    // Gamma and Alpha tie on PLY and keep the order of the list file.
    this->m_list.SetSortKey(1);
    this->m_list.SetSortOrder(1);
    this->m_list.SetSorted(true);
    this->Load(this->m_list);
    EXPECT_EQ(Names(this->m_list), (std::vector<std::string>{"beta", "Gamma", "Alpha", "delta"}));
    EXPECT_EQ(this->m_list.SortKey(), 1);
    EXPECT_EQ(this->m_list.SortOrder(), 1);
    EXPECT_TRUE(this->m_list.Sorted());
}

// A new test has to be named here as well; googletest treats a test left out, or a name without a
// test, as an error.
REGISTER_TYPED_TEST_SUITE_P(FullLoadTest, AddsEveryNonEmptyLineWithItsInfoValues,
                            NamesKeepTheirBytesAndFindTheirSections, AddsToTheRowsAlreadyThere,
                            AnEmptyListFileAddsNothingAndSaysNothing,
                            AListFileThatCannotBeReadIsReportedOnce,
                            AListThatRefusesStopsTheLoadWithOneMessage,
                            RowsLoadedIntoASortedListStandInSortOrder);

} // namespace vantorcl::testing
