// What a RomList tells the view of its rows: every change of the rows or the sort state,
// before and after it, with whether it may move rows, also when the list refuses it; and
// nothing for what changes no row.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list/rom_list.h"
#include "tests/support/in_memory_list.h"

namespace vantorcl
{
namespace
{

// Writes each call down as "before Add", "before SubItem, reorders", "after".
class RecordingListener final : public ListChangeListener
{
public:
    void BeforeChange(const ListChange& change) override
    {
        static const char* const kinds[] = {"Clear", "Add", "SubItem", "SortState"};
        calls.push_back(std::string("before ") + kinds[static_cast<int>(change.kind)] +
                        (change.reorders ? ", reorders" : ""));
    }
    void AfterChange() override { calls.emplace_back("after"); }

    std::vector<std::string> calls;
};

class RomListChangesTest : public ::testing::Test
{
protected:
    std::vector<std::string> Told()
    {
        std::vector<std::string> calls;
        calls.swap(listener.calls);
        return calls;
    }

    testing::InMemoryControls controls;
    RecordingListener listener;
    RomList list{controls, &listener};
};

using Calls = std::vector<std::string>;

TEST_F(RomListChangesTest, EachChangeIsToldBeforeAndAfterWithWhetherItMayMoveRows)
{
    const RowId row = list.AddItem("b");
    list.SetSubItem(row, 1, "x");
    EXPECT_EQ(Told(), (Calls{"before Add", "after", "before SubItem", "after"}));

    list.SetSortKey(1); // not sorted yet: moves nothing
    list.SetSorted(true);
    EXPECT_EQ(Told(), (Calls{"before SortState", "after", "before SortState, reorders", "after"}));

    list.AddItem("a");
    list.SetSubItem(row, 1, "y"); // the key column
    list.SetSubItem(row, 2, "5");
    list.SetSortOrder(1);
    list.ClearItems();
    EXPECT_EQ(Told(), (Calls{"before Add, reorders", "after", "before SubItem, reorders", "after",
                             "before SubItem", "after", "before SortState, reorders", "after",
                             "before Clear", "after"}));
}

TEST_F(RomListChangesTest, WhatChangesNothingIsNotTold)
{
    list.SetSortKey(0);
    list.SetSortOrder(0);
    list.SetSorted(false);
    list.SetPanelText(1, "x");
    list.SetColumnWidth(1, 100);
    EXPECT_TRUE(Told().empty());
}

TEST_F(RomListChangesTest, AChangeTheListRefusesIsStillToldToHaveEnded)
{
    EXPECT_THROW(list.SetSubItem(7, 1, "x"), ListRefused);
    EXPECT_EQ(Told(), (Calls{"before SubItem", "after"}));
}

} // namespace
} // namespace vantorcl
