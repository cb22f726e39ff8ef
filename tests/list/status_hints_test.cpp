// The status-bar hints as plain functions: the column under the pointer, and the texts
// the hints write through the list.
#include <limits>

#include <gtest/gtest.h>

#include "list/status_hints.h"
#include "tests/support/in_memory_list.h"
#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

using testing::InMemoryList;

// The first four widths give running sums S1 to S4, and x is tested against them. A boundary
// belongs to the column on its right, except that x exactly at S4 names nothing. Column 5 has no
// right end, so it needs no width here.
TEST(ColumnNameAt, NamesTheColumnByTheBoundaryRules)
{
    struct Case
    {
        const char* name;
        float x;
        std::array<float, 4> widths;
        // std::nullopt stands for a pointer position that names no column, where the panel is to
        // keep its text.
        std::optional<std::string_view> expected;
    };
    // The sums are 3481, 5051, 6351 and 7651, which the x values below sit on or beside.
    const std::array<float, 4> start = {3481, 1570, 1300, 1300};
    const auto none = std::nullopt;
    // In the negative width case the sums are 100, 50, 60 and 70. x = 60 is before S1, so column 1
    // fits, but it is also from S3 up to S4, so column 4 fits too and wins as the later test.
    const Case cases[] = {
        {"below 1 keeps the panel", 0.5f, start, none},
        {"negative keeps the panel", -30, start, none},
        {"1 is the first column", 1, start, "Rom Name"},
        {"just before the end of column 1", 3480.9f, start, "Rom Name"},
        {"the end of column 1 starts column 2", 3481, start, "MicroCode"},
        {"S2 starts column 3", 5051, start, "Playability Level"},
        {"S3 starts column 4", 6351, start, "Relative Speed"},
        {"exactly S4 keeps the panel", 7651, start, none},
        {"just past S4 is column 5", 7651.5f, start, "Comments"},
        {"far past the last column is still column 5", 1e6f, start, "Comments"},
        {"a column of width 0 is never named", 3481, {3481, 0, 1300, 1300}, "Playability Level"},
        {"a first column of width 0 gives x = 1 to column 2",
         1,
         {0, 1570, 1300, 1300},
         "MicroCode"},
        // W1 + W2 = 16777217 rounds to 16777216 in single precision, so x = 16777216 is not
        // before S2.
        {"sums are rounded to single precision",
         16777216,
         {16777216, 1, 2, 2},
         "Playability Level"},
        {"with a negative width the last test that holds wins",
         60,
         {100, -50, 10, 10},
         "Relative Speed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnNameAt(c.x, c.widths), c.expected);
    }
}

class ListHintTest : public ::testing::Test
{
protected:
    void WriteVersion(std::string_view settings) { dir.Write("vantorcl.ini", settings); }

    // Each test gets a new fixture, so no version file exists until the test writes one.
    testing::TempDir dir;
    InMemoryList list;
};

TEST_F(ListHintTest, ReadsTheVersionAnewAtEveryMove)
{
    WriteVersion("[SETTINGS]\r\nclversion=1.54\r\n");
    ShowListHint(list, dir.Path(), 100);
    EXPECT_EQ(list.PanelText(1), "Rom Database List version 1.54");
    EXPECT_EQ(list.PanelText(2), "Rom Name");

    // A version kept from the first call would still read 1.54 after this write.
    WriteVersion("[SETTINGS]\r\nclversion=2.0 beta\r\n");
    ShowListHint(list, dir.Path(), 4000);
    EXPECT_EQ(list.PanelText(1), "Rom Database List version 2.0 beta");
    EXPECT_EQ(list.PanelText(2), "MicroCode");
}

TEST_F(ListHintTest, WithoutAVersionPanelOneEndsInItsBlank)
{
    ShowListHint(list, dir.Path(), 100);
    EXPECT_EQ(list.PanelText(1), "Rom Database List version ");
}

TEST_F(ListHintTest, UsesTheWidthsTheListReportsNow)
{
    // With the start widths 4000 falls in column 2; widening column 1 to 5000 moves it into column
    // 1.
    list.SetColumnWidth(1, 5000);
    ShowListHint(list, dir.Path(), 4000);
    EXPECT_EQ(list.PanelText(2), "Rom Name");
}

TEST_F(ListHintTest, WhereNoColumnIsNamedPanelTwoKeepsItsText)
{
    // The text is put there first because 7651 is exactly S4, so a hint that cleared or rewrote
    // panel 2 would show.
    list.SetPanelText(2, "Relative Speed");
    ShowListHint(list, dir.Path(), 7651);
    EXPECT_EQ(list.PanelText(2), "Relative Speed");
    EXPECT_EQ(list.PanelText(1), "Rom Database List version ");
}

TEST(ControlHints, SetPanelOneOnly)
{
    InMemoryList list;
    list.SetPanelText(2, "Comments");
    ShowShowAllHint(list);
    EXPECT_EQ(list.PanelText(1), "Show all the roms");
    ShowSearchBoxHint(list);
    EXPECT_EQ(list.PanelText(1), "Type here the criterias to search the rom list");
    EXPECT_EQ(list.PanelText(2), "Comments");
}

} // namespace
} // namespace vantorcl
