/*
 * Drives a list through the ListModel interface and reads the result back, partly through the same
 * interface and partly through the object under test, which exposes the panels and the size. Rows
 * are addressed by the handle AddItem returns, not by position, so the tests sort the list and
 * check that handles still hold. Refused calls must throw ListRefused and leave the state as it
 * was. The suite is type-parameterized and runs for the list types a source file instantiates it
 * with.
 */
#pragma once

// The list contract, as every list must keep it: rows and handles, sub-items, the sort
// state, column widths, sizes and panels, and what a list refuses. Instantiated for the
// in-memory list and for the Qt model over its view. `ListUnderTest` gives List(),
// PanelText(i), Width(), Height() and ShownWidth(twips) (what a column reports after it
// was given `twips`).

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list/list_model.h"
#include "list/start_column_widths.h"
#include "tests/list/list_test_support.h"

namespace vantorcl::testing
{

template <typename ListUnderTest> class ListContractTest : public ::testing::Test
{
protected:
    ListUnderTest m_under;
    // Must follow m_under, whose list it refers to.
    ListModel& m_list = m_under.List();
};

TYPED_TEST_SUITE_P(ListContractTest);

TYPED_TEST_P(ListContractTest, AddedRowsStandInTheOrderAddedAndHandlesNameTheirRows)
{
    ListModel& list = this->m_list;
    const RowId charlie = list.AddItem("Charlie");
    const RowId alpha = list.AddItem("alpha");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Charlie", "alpha"}));
    for (int i = 1; i <= 4; ++i)
    {
        list.SetSubItem(alpha, i, "a" + std::to_string(i));
    }
    // Sub-items can be set in any order; the ones not set, here 1 to 3, read as empty.
    list.SetSubItem(charlie, 4, "last");
    EXPECT_EQ(Rows(list), (std::vector<RomEntry>{Entry("Charlie", "", "", "", "last"),
                                                 Entry("alpha", "a1", "a2", "a3", "a4")}));

    // Sorting moves the rows; a handle still names its row.
    list.SetSorted(true);
    // By byte value "C" comes before "a", so this order shows that the sort disregards letter
    // case.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"alpha", "Charlie"}));
    // The handle was given out when Charlie was row 0. It now has to reach row 1, which a handle
    // that was merely a position would miss.
    list.SetSubItem(charlie, 1, "moved with its row");
    EXPECT_EQ(list.RowAt(1).microCode, "moved with its row");
}

TYPED_TEST_P(ListContractTest, TheRowsFollowTheSortStateAfterEachSet)
{
    ListModel& list = this->m_list;
    AddEntry(list, Entry("b", "2"));
    AddEntry(list, Entry("c", "1"));
    AddEntry(list, Entry("a", "3"));
    EXPECT_EQ(list.SortKey(), 0);
    EXPECT_EQ(list.SortOrder(), 0);
    EXPECT_FALSE(list.Sorted());

    // Setting the key alone moves nothing while the list is unsorted. After that each set takes
    // effect at once: by key 1 ascending the values 1, 2, 3 give c, b, a; descending gives a, b,
    // c; and key 0, still descending, gives c, b, a.
    list.SetSortKey(1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c", "a"})) << "not sorted yet";
    list.SetSorted(true);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "b", "a"}));
    list.SetSortOrder(1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    list.SetSortKey(0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(list.SortKey(), 0);
    EXPECT_EQ(list.SortOrder(), 1);
    EXPECT_TRUE(list.Sorted());
}

TYPED_TEST_P(ListContractTest, ClearEmptiesTheListAndKeepsTheSortState)
{
    ListModel& list = this->m_list;
    list.SetSortKey(2);
    list.SetSortOrder(1);
    list.SetSorted(true);
    AddEntry(list, Entry("a"));
    AddEntry(list, Entry("b"));
    list.ClearItems();
    EXPECT_EQ(list.RowCount(), 0U);
    EXPECT_EQ(list.SortKey(), 2);
    EXPECT_EQ(list.SortOrder(), 1);
    EXPECT_TRUE(list.Sorted());
    AddEntry(list, Entry("c"));
    EXPECT_EQ(Names(list), std::vector<std::string>{"c"});
}

TYPED_TEST_P(ListContractTest, StartsWithTheMainWindowColumnWidths)
{
    for (std::int16_t column = 1; column <= 5; ++column)
    {
        SCOPED_TRACE(column);
        // Columns count from 1 and the table of start widths from 0, hence the minus one.
        // ShownWidth allows for a list that reports a different width from the one it was given.
        EXPECT_EQ(this->m_list.ColumnWidth(column),
                  TypeParam::ShownWidth(kStartColumnWidths[static_cast<std::size_t>(column - 1)]));
    }
}

TYPED_TEST_P(ListContractTest, PassesWidthsSizesAndPanelsOn)
{
    ListModel& list = this->m_list;
    list.SetColumnWidth(1, 4500);
    list.SetColumnWidth(2, 0);
    // A narrow window leaves the last column a negative width; that is taken, not refused.
    list.SetColumnWidth(5, -120);
    // Compared directly, so 4500 and 0 must come back unchanged from every list; only the negative
    // width goes through ShownWidth.
    EXPECT_EQ(list.ColumnWidth(1), 4500);
    EXPECT_EQ(list.ColumnWidth(2), 0);
    EXPECT_EQ(list.ColumnWidth(5), TypeParam::ShownWidth(-120));

    list.SetWidth(9000);
    // Zero is the smallest size taken; the next test has negative sizes refused.
    list.SetHeight(0);
    EXPECT_EQ(this->m_under.Width(), 9000);
    EXPECT_EQ(this->m_under.Height(), 0);

    list.SetPanelText(1, "left");
    list.SetPanelText(2, "right");
    EXPECT_EQ(this->m_under.PanelText(1), "left");
    EXPECT_EQ(this->m_under.PanelText(2), "right");
}

TYPED_TEST_P(ListContractTest, RefusesWhatNoListCanTakeAndKeepsWhatItHad)
{
    ListModel& list = this->m_list;
    const RowId row = list.AddItem("a");
    // Set to values that can be told from the defaults, so that the checks after the loop notice a
    // refused call that changed something.
    list.SetWidth(9000);
    list.SetHeight(3000);
    list.SetColumnWidth(4, 1500);
    list.SetPanelText(1, "kept");
    // A comparison with NaN is false, so a check such as "less than 0" lets it through; it needs
    // cases of its own. Being constexpr, it can be used in the lambdas below without a capture.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        // A std::function, because some of the operations capture the row handle, which a plain
        // function pointer could not hold.
        std::function<void(ListModel&)> operation;
    };
    // The cases stand just outside the ranges: columns 1 to 5, sub-items 1 to 4, panels 1 and 2,
    // sort keys 0 to 4. Only one row has been added, so row + 1 names none. The height of -0.5
    // shows that a fraction below zero is refused too, not just whole units.
    const Case cases[] = {
        {"column 0", [](ListModel& l) { l.SetColumnWidth(0, 100); }},
        {"column 6", [](ListModel& l) { l.SetColumnWidth(6, 100); }},
        {"column -1 read", [](ListModel& l) { (void)l.ColumnWidth(-1); }},
        {"column 6 read", [](ListModel& l) { (void)l.ColumnWidth(6); }},
        {"a width that is not a number", [](ListModel& l) { l.SetColumnWidth(4, kNaN); }},
        {"sub-item 0", [row](ListModel& l) { l.SetSubItem(row, 0, "x"); }},
        {"sub-item 5", [row](ListModel& l) { l.SetSubItem(row, 5, "x"); }},
        {"an unknown row", [row](ListModel& l) { l.SetSubItem(row + 1, 1, "x"); }},
        {"panel 0", [](ListModel& l) { l.SetPanelText(0, "x"); }},
        {"panel 3", [](ListModel& l) { l.SetPanelText(3, "x"); }},
        {"a negative list width", [](ListModel& l) { l.SetWidth(-1); }},
        {"a negative list height", [](ListModel& l) { l.SetHeight(-0.5F); }},
        {"a list width that is not a number", [](ListModel& l) { l.SetWidth(kNaN); }},
        {"a list height that is not a number", [](ListModel& l) { l.SetHeight(kNaN); }},
        {"sort key -1", [](ListModel& l) { l.SetSortKey(-1); }},
        {"sort key 5", [](ListModel& l) { l.SetSortKey(5); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.operation(list), ListRefused);
    }
    EXPECT_EQ(Rows(list), std::vector<RomEntry>{Entry("a")});
    EXPECT_EQ(this->m_under.Width(), 9000);
    EXPECT_EQ(this->m_under.Height(), 3000);
    EXPECT_EQ(list.ColumnWidth(4), 1500);
    EXPECT_EQ(this->m_under.PanelText(1), "kept");
    EXPECT_EQ(list.SortKey(), 0);

    // A handle is known until the list is emptied.
    list.ClearItems();
    // Emptying the list ends its handles: the same row that took part in the calls above is now as
    // unknown as row + 1 was.
    EXPECT_THROW(list.SetSubItem(row, 1, "x"), ListRefused);
}

// Add new contract tests to this list as well, or googletest reports them as missing.
REGISTER_TYPED_TEST_SUITE_P(ListContractTest, AddedRowsStandInTheOrderAddedAndHandlesNameTheirRows,
                            TheRowsFollowTheSortStateAfterEachSet,
                            ClearEmptiesTheListAndKeepsTheSortState,
                            StartsWithTheMainWindowColumnWidths, PassesWidthsSizesAndPanelsOn,
                            RefusesWhatNoListCanTakeAndKeepsWhatItHad);

} // namespace vantorcl::testing
