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
        std::string expected;
    };
    const std::string delta = "Delta Run (U)\tPLYEX\t3\t70%\tzeta\n";
    const std::string alpha = "alpha quest (E)\tVSPEX\t5\t100%\t\n";
    const std::string charlie = "Charlie_Cup (J)\tCustom\t1\t20%\tmid\n";
    const Case cases[] = {
        {"nothing selected", {}, ""},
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
    EXPECT_EQ(CopiedRowsText(list, {0, 2}), "alpha quest (E)\tVSPEX\t5\t100%\t\n"
                                            "Charlie_Cup (J)\tCustom\t1\t20%\tmid\n");
}

TEST_F(CopiedRowsTest, TabsAndLineBreaksInsideATextBecomeOneSpaceEach)
{
    list.ClearItems();
    // A list file line may hold a lone line feed; an info value may hold a tab.
    Add(list, {"Two\nLines", "A\tB", "\t", "x\r\ny", "cr\rlf\n\ncrlf\r\n"});
    EXPECT_EQ(CopiedRowsText(list, {0}), "Two Lines\tA B\t \tx y\tcr lf  crlf \n");
}

TEST_F(CopiedRowsTest, KeepsTheFilesBytes)
{
    list.ClearItems();
    // Windows-1252 "é" and a UTF-8 one: both pass through untouched.
    Add(list, {"Caf\xe9", "Caf\xc3\xa9", "", "", ""});
    EXPECT_EQ(CopiedRowsText(list, {0}), "Caf\xe9\tCaf\xc3\xa9\t\t\t\n");
}

TEST_F(CopiedRowsTest, APositionPastTheEndIsRefused)
{
    EXPECT_THROW(CopiedRowsText(list, {0, 3}), std::out_of_range);
}

} // namespace
} // namespace vantorcl
