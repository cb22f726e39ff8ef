#pragma once

// The keyword search on a list, for every list: instantiated for the in-memory list and for
// the Qt model over its view (see list_contract_tests.h for what a list under test gives).

#include "list/keyword_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "list/full_load.h"
#include "tests/list/list_test_support.h"
#include "tests/support/recording_messages.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace vantorcl::testing
{

using namespace std::string_literals;
using Messages = std::vector<std::string>;
using NameList = std::vector<std::string>;

template <typename ListUnderTest> class KeywordSearchTest : public ::testing::Test
{
protected:
    void WriteList(const std::string& bytes) { m_dir.Write("romdb.dat", bytes); }
    void Search(std::string_view keyword) { SearchRoms(m_list, m_dir.Path(), keyword, m_messages); }

    testing::TempDir m_dir;
    testing::RecordingMessages m_messages;
    ListUnderTest m_under;
    ListModel& m_list = m_under.List();
};

TYPED_TEST_SUITE_P(KeywordSearchTest);

TYPED_TEST_P(KeywordSearchTest, FindsLinesContainingTheKeywordWithAsciiCaseFolded)
{
    this->WriteList("Super Racer\r\nSUPER SMASH\r\nsuper_kart\r\nHyperion\r\n  Super  \r\n"
                    "Super Racer\r\n\r\nCaf\xE9 Racer\r\nCAF\xC9\r\nx\0super\r\nabc"s);
    struct Case
    {
        const char* name;
        std::string keyword;
        NameList rows;
    };
    const Case cases[] = {
        {"lower case finds every case, rows keep theirs",
         "super",
         {"Super Racer", "SUPER SMASH", "super_kart", "  Super  ", "Super Racer", "x\0super"s}},
        {"mixed case", "sUpEr R", {"Super Racer", "Super Racer"}},
        {"part of a word",
         "PER",
         {"Super Racer", "SUPER SMASH", "super_kart", "Hyperion", "  Super  ", "Super Racer",
          "x\0super"s}},
        {"underscore counts", "r_k", {"super_kart"}},
        {"space counts", "r k", {}},
        {"leading blanks count", "  super", {"  Super  "}},
        {"trailing blank counts",
         "super ",
         {"Super Racer", "SUPER SMASH", "  Super  ", "Super Racer"}},
        {"blanks only", "  ", {"  Super  "}},
        {"longer than every line", "Super Racer Deluxe Edition", {}},
        {"whole line", "abc", {"abc"}},
        {"8-bit bytes are not folded", "caf\xE9", {"Caf\xE9 Racer"}},
        {"8-bit upper case only matches itself", "caf\xC9", {"CAF\xC9"}},
        {"NUL byte in the keyword", "x\0S"s, {"x\0super"s}},
        {"no match", "zelda", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        this->Search(c.keyword);
        EXPECT_EQ(Names(this->m_list), c.rows);
        EXPECT_TRUE(this->m_messages.shown.empty());
    }
}

TYPED_TEST_P(KeywordSearchTest, BuildsTheSameRowsAsTheFullLoad)
{
    this->m_dir.Write("rominfo.dat", InfoFileText({
                                         {"BigRace64", "PLY", "5", "100%", "Fine"},
                                         {"Mud", "VSPEX", "0", "", "Black screen"},
                                     }));
    this->WriteList("Big Race 64\r\nMud\r\nBig_Race64\r\n");
    this->Search("race");
    EXPECT_EQ(Rows(this->m_list), (std::vector<RomEntry>{
                                      Entry("Big Race 64", "PLY", "5", "100%", "Fine"),
                                      Entry("Big_Race64", "PLY", "5", "100%", "Fine"),
                                  }));

    TypeParam loadedUnder;
    ListModel& loaded = loadedUnder.List();
    LoadAllRoms(loaded, this->m_dir.Path(), this->m_messages);
    this->Search("");
    EXPECT_EQ(Rows(this->m_list), Rows(loaded)); // an empty keyword is in every line
    EXPECT_TRUE(this->m_messages.shown.empty());
}

TYPED_TEST_P(KeywordSearchTest, EmptiesTheListFirstAndKeepsTheSortState)
{
    this->WriteList("b one\r\na one\r\nc two\r\nc one\r\n");
    AddEntry(this->m_list, Entry("old row"));
    this->m_list.SetSortOrder(1);
    this->m_list.SetSorted(true);
    this->Search("ONE");
    EXPECT_EQ(Names(this->m_list), (NameList{"c one", "b one", "a one"}));
    EXPECT_EQ(this->m_list.SortKey(), 0);
    EXPECT_EQ(this->m_list.SortOrder(), 1);
    EXPECT_TRUE(this->m_list.Sorted());
}

TYPED_TEST_P(KeywordSearchTest, AListFileThatCannotBeReadIsReportedOnce)
{
    struct Case
    {
        const char* name;
        void (*make)(const std::filesystem::path& file);
    };
    std::vector<Case> cases = {
        {"missing", [](const std::filesystem::path&) {}},
    };
#if VANTORCL_TEST_SPECIAL_FILES
    // None of these may make the search wait or run on for ever.
    cases.push_back({"a FIFO", [](const std::filesystem::path& file) { testing::MakeFifo(file); }});
    cases.push_back({"a link to /dev/zero", [](const std::filesystem::path& file)
                     { std::filesystem::create_symlink(testing::kEndlessDevice, file); }});
    cases.push_back(
        {"a socket", [](const std::filesystem::path& file) { testing::MakeSocket(file); }});
#endif
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        c.make(dir.Path() / "romdb.dat");
        testing::RecordingMessages messages;
        AddEntry(this->m_list, Entry("old row"));
        SearchRoms(this->m_list, dir.Path(), "a", messages);
        EXPECT_EQ(messages.shown, Messages{std::string(kListFileErrorMessage)});
        EXPECT_EQ(this->m_list.RowCount(), 0U);
    }
}

TYPED_TEST_P(KeywordSearchTest, AListThatRefusesStopsTheSearchWithOneMessage)
{
    this->WriteList("ab\r\nxb\r\nbb\r\n");
    testing::FailingList list(this->m_list, testing::FailingList::Operation::AddItem, 2,
                              testing::FailingList::Failure::Refused);
    SearchRoms(list, this->m_dir.Path(), "B", this->m_messages);
    EXPECT_EQ(this->m_messages.shown, Messages{std::string(kListFileErrorMessage)});
    EXPECT_EQ(Names(list), NameList{"ab"});
}

TYPED_TEST_P(KeywordSearchTest, TheSearchCommandRefusesAnEmptyText)
{
    this->WriteList("Racer\r\n  \r\n");
    AddEntry(this->m_list, Entry("old row"));
    RunSearchCommand(this->m_list, this->m_dir.Path(), "", this->m_messages);
    EXPECT_EQ(this->m_messages.shown, Messages{std::string(kEmptyKeywordMessage)});
    EXPECT_EQ(Names(this->m_list), NameList{"old row"});

    // Blanks are a keyword, searched for as typed.
    this->m_messages.shown.clear();
    RunSearchCommand(this->m_list, this->m_dir.Path(), " ", this->m_messages);
    EXPECT_TRUE(this->m_messages.shown.empty());
    EXPECT_EQ(Names(this->m_list), NameList{"  "});
    RunSearchCommand(this->m_list, this->m_dir.Path(), "acer ", this->m_messages);
    EXPECT_EQ(this->m_list.RowCount(), 0U);
    RunSearchCommand(this->m_list, this->m_dir.Path(), "ACER", this->m_messages);
    EXPECT_EQ(Names(this->m_list), NameList{"Racer"});
    EXPECT_TRUE(this->m_messages.shown.empty());
}

REGISTER_TYPED_TEST_SUITE_P(KeywordSearchTest, FindsLinesContainingTheKeywordWithAsciiCaseFolded,
                            BuildsTheSameRowsAsTheFullLoad, EmptiesTheListFirstAndKeepsTheSortState,
                            AListFileThatCannotBeReadIsReportedOnce,
                            AListThatRefusesStopsTheSearchWithOneMessage,
                            TheSearchCommandRefusesAnEmptyText);

} // namespace vantorcl::testing
