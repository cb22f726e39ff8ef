/*
 * Runs SearchRoms, and RunSearchCommand on top of it, against a list file in a temporary directory
 * and checks the rows and messages left in an InMemoryList. A search replaces the rows with the
 * matching lines of romdb.dat, with values from rominfo.dat as in a full load. The list and the
 * recorder live as long as the test, so searches in one test follow each other on the same list.
 */
#include "list/keyword_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "list/full_load.h"
#include "list/in_memory_list.h"
#include "tests/list/list_test_support.h"
#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

using namespace std::string_literals;
using testing::AddEntry;
using testing::Entry;
using testing::InfoFileText;
using testing::Names;
using testing::Rows;
using Messages = std::vector<std::string>;
using NameList = std::vector<std::string>;

class KeywordSearchTest : public ::testing::Test
{
protected:
    void WriteList(const std::string& bytes) { m_dir.Write("romdb.dat", bytes); }
    void Search(std::string_view keyword) { SearchRoms(m_list, m_dir.Path(), keyword, m_messages); }

    testing::TempDir m_dir;
    testing::RecordingMessages m_messages;
    InMemoryList m_list;
};

TEST_F(KeywordSearchTest, FindsLinesContainingTheKeywordWithAsciiCaseFolded)
{
    // The s suffix covers the joined literal and keeps the NUL byte in "x\0super". The last line
    // has no line end, and "Super Racer" stands in the file twice so that a match must give two
    // rows.
    WriteList("Super Racer\r\nSUPER SMASH\r\nsuper_kart\r\nHyperion\r\n  Super  \r\n"
              "Super Racer\r\n\r\nCaf\xE9 Racer\r\nCAF\xC9\r\nx\0super\r\nabc"s);
    struct Case
    {
        const char* name;
        std::string keyword;
        NameList rows;
    };
    // The keyword is compared with the line as written, not with its section name: "r_k" finds
    // "super_kart" but "r k" does not. A match may start inside a word, so "PER" also finds
    // "Hyperion".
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
        // No clearing between cases: each search has to remove the rows of the one before.
        Search(c.keyword);
        EXPECT_EQ(Names(m_list), c.rows);
        EXPECT_TRUE(m_messages.shown.empty());
    }
}

TEST_F(KeywordSearchTest, BuildsTheSameRowsAsTheFullLoad)
{
    m_dir.Write("rominfo.dat", InfoFileText({
                                   {"BigRace64", "PLY", "5", "100%", "Fine"},
                                   {"Mud", "VSPEX", "0", "", "Black screen"},
                               }));
    // "Big_Race64" contains "race" as written and still finds section BigRace64, because the
    // underscore is dropped only for the lookup. "Mud" has a section too but does not match, so it
    // gives no row.
    WriteList("Big Race 64\r\nMud\r\nBig_Race64\r\n");
    Search("race");
    EXPECT_EQ(Rows(m_list), (std::vector<RomEntry>{
                                Entry("Big Race 64", "PLY", "5", "100%", "Fine"),
                                Entry("Big_Race64", "PLY", "5", "100%", "Fine"),
                            }));

    // A second list takes the full load, so that both ways of building rows can be compared over
    // the same files.
    InMemoryList loaded;
    LoadAllRoms(loaded, m_dir.Path(), m_messages);
    Search("");
    EXPECT_EQ(Rows(m_list), Rows(loaded)); // an empty keyword is in every line
    EXPECT_TRUE(m_messages.shown.empty());
}

TEST_F(KeywordSearchTest, EmptiesTheListFirstAndKeepsTheSortState)
{
    // Three lines contain "one" once case is folded. With key 0 and order 1 they stand in
    // descending order of name, c, b, a, and not in file order.
    WriteList("b one\r\na one\r\nc two\r\nc one\r\n");
    AddEntry(m_list, Entry("old row"));
    m_list.SetSortOrder(1);
    m_list.SetSorted(true);
    Search("ONE");
    EXPECT_EQ(Names(m_list), (NameList{"c one", "b one", "a one"}));
    EXPECT_EQ(m_list.SortKey(), 0);
    EXPECT_EQ(m_list.SortOrder(), 1);
    EXPECT_TRUE(m_list.Sorted());
}

TEST_F(KeywordSearchTest, AListFileThatCannotBeReadIsReportedOnce)
{
    AddEntry(m_list, Entry("old row"));
    Search("a"); // no list file
    EXPECT_EQ(m_messages.shown, Messages{std::string(kListFileErrorMessage)});
    // The old row is gone although nothing could be read: a failed search does not bring back the
    // earlier rows.
    EXPECT_EQ(m_list.RowCount(), 0U);
}

TEST_F(KeywordSearchTest, AListThatRefusesStopsTheSearchWithOneMessage)
{
    // All three lines contain "b", so the second AddItem call is for "xb". The search stops there,
    // and "bb" is not tried after it.
    WriteList("ab\r\nxb\r\nbb\r\n");
    testing::FailingList list(testing::FailingList::Operation::AddItem, 2,
                              testing::FailingList::Failure::Refused);
    SearchRoms(list, m_dir.Path(), "B", m_messages);
    EXPECT_EQ(m_messages.shown, Messages{std::string(kListFileErrorMessage)});
    EXPECT_EQ(Names(list), NameList{"ab"});
}

// The refusal belongs to the command: SearchRoms itself takes an empty keyword and finds every
// line. The command shows its message and leaves the rows alone, so the list is not emptied first.
TEST_F(KeywordSearchTest, TheSearchCommandRefusesAnEmptyText)
{
    WriteList("Racer\r\n  \r\n");
    AddEntry(m_list, Entry("old row"));
    RunSearchCommand(m_list, m_dir.Path(), "", m_messages);
    EXPECT_EQ(m_messages.shown, Messages{std::string(kEmptyKeywordMessage)});
    EXPECT_EQ(Names(m_list), NameList{"old row"});

    // Blanks are a keyword, searched for as typed.
    m_messages.shown.clear();
    RunSearchCommand(m_list, m_dir.Path(), " ", m_messages);
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_EQ(Names(m_list), NameList{"  "});
    // The blank at the end is not trimmed, so "acer " does not match "Racer". Finding nothing
    // empties the list but shows no message.
    RunSearchCommand(m_list, m_dir.Path(), "acer ", m_messages);
    EXPECT_EQ(m_list.RowCount(), 0U);
    RunSearchCommand(m_list, m_dir.Path(), "ACER", m_messages);
    EXPECT_EQ(Names(m_list), NameList{"Racer"});
    EXPECT_TRUE(m_messages.shown.empty());
}

} // namespace
} // namespace vantorcl
