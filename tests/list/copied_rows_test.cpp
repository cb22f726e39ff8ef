// The text that copying selected rows gives, on the in-memory list.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list/copied_rows.h"
#include "tests/support/in_memory_list.h"

namespace vantorcl
{
namespace
{

using testing::InMemoryList;

// Adds a row with its five texts.
void Add(InMemoryList& list, const RomEntry& entry)
{
    const RowId row = list.AddItem(entry.romName);
    list.SetSubItem(row, 1, entry.microCode);
    list.SetSubItem(row, 2, entry.playabilityLevel);
    list.SetSubItem(row, 3, entry.relativeSpeed);
    list.SetSubItem(row, 4, entry.comment);
}

class CopiedRowsTest : public ::testing::Test
{
protected:
    CopiedRowsTest()
    {
        Add(list, {"Delta Run (U)", "PLYEX", "3", "70%", "zeta"});
        Add(list, {"alpha quest (E)", "VSPEX", "5", "100%", ""});
        Add(list, {"Charlie_Cup (J)", "Custom", "1", "20%", "mid"});
    }
    InMemoryList list;
};

TEST_F(CopiedRowsTest, OneLinePerRowInShownOrderWithTabsBetweenTheFiveTexts)
{
    struct Case
    {
        const char* name;
        std::vector<std::size_t> positions;
        std::u32string expected;
    };
    const std::u32string delta = U"Delta Run (U)\tPLYEX\t3\t70%\tzeta\n";
    const std::u32string alpha = U"alpha quest (E)\tVSPEX\t5\t100%\t\n";
    const std::u32string charlie = U"Charlie_Cup (J)\tCustom\t1\t20%\tmid\n";
    const Case cases[] = {
        {"nothing selected", {}, U""},
        {"one row; an empty last text still gets its tab", {1}, alpha},
        {"every row", {0, 1, 2}, delta + alpha + charlie},
        {"selected bottom up: still in shown order", {2, 0}, delta + charlie},
        {"a row given twice is copied once", {2, 2, 1}, alpha + charlie},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CopiedRowsText(list, c.positions), c.expected);
    }
}

TEST_F(CopiedRowsTest, FollowsTheSortOrderTheListShows)
{
    // Sorted by MicroCode, descending: VSPEX, PLYEX, Custom.
    list.SetSortKey(1);
    list.SetSortOrder(1);
    list.SetSorted(true);
    EXPECT_EQ(CopiedRowsText(list, {0, 2}), U"alpha quest (E)\tVSPEX\t5\t100%\t\n"
                                            U"Charlie_Cup (J)\tCustom\t1\t20%\tmid\n");
}

TEST_F(CopiedRowsTest, TabsAndLineBreaksInsideATextBecomeOneSpaceEach)
{
    list.ClearItems();
    // A list file line may hold a lone line feed; an info value may hold a tab.
    Add(list, {"Two\nLines", "A\tB", "\t", "x\r\ny", "cr\rlf\n\ncrlf\r\n"});
    EXPECT_EQ(CopiedRowsText(list, {0}), U"Two Lines\tA B\t \tx y\tcr lf  crlf \n");
}

TEST_F(CopiedRowsTest, DecodesEachTextOnItsOwnAsTheListShowsItAndInFull)
{
    struct Case
    {
        const char* name;
        RomEntry row;
        std::u32string expected;
    };
    const Case cases[] = {
        {"a Windows-1252 name beside a UTF-8 comment",
         {"Caf\xe9", "", "", "", "Caf\xc3\xa9"},
         U"Caf\u00e9\t\t\t\tCaf\u00e9\n"},
        {"a byte-order mark opens no text",
         {"\xef\xbb\xbfName", "", "", "", ""},
         U"Name\t\t\t\t\n"},
        {"a line break in a Windows-1252 text",
         {"Caf\xe9\r\nBar", "", "", "", ""},
         U"Caf\u00e9 Bar\t\t\t\t\n"},
        {"a long text is not cut, unlike on screen",
         {std::string(5000, 'x'), "", "", "", ""},
         std::u32string(5000, U'x') + U"\t\t\t\t\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list.ClearItems();
        Add(list, c.row);
        EXPECT_EQ(CopiedRowsText(list, {0}), c.expected);
    }
}

TEST_F(CopiedRowsTest, APositionPastTheEndIsRefused)
{
    EXPECT_THROW(CopiedRowsText(list, {0, 3}), std::out_of_range);
}

} // namespace
} // namespace vantorcl
