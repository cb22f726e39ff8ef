// The relayout as a plain function: the steps for an outer size, and how running them
// stops at the first step the list refuses.
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "list/relayout.h"
#include "tests/support/in_memory_list.h"

namespace vantorcl
{
namespace
{

using testing::InMemoryList;

// The tops handed to the callback during one run. An empty member means its step never ran, which
// a plain float could not tell from a top of 0.
struct Tops
{
    std::optional<float> command1, label1, searchText, command2;
};

// Stores a top under its target. The list's own sizes must not arrive here: one that does fails
// the test, but the run goes on, so the later checks still report.
void Record(Tops& tops, RelayoutTarget target, float top)
{
    switch (target)
    {
    case RelayoutTarget::Command1Top:
        tops.command1 = top;
        break;
    case RelayoutTarget::Label1Top:
        tops.label1 = top;
        break;
    case RelayoutTarget::SearchTextTop:
        tops.searchText = top;
        break;
    case RelayoutTarget::Command2Top:
        tops.command2 = top;
        break;
    default:
        ADD_FAILURE() << "a size was passed as a top";
    }
}

TEST(PlanRelayout, GivesTheStepsInTheirOrder)
{
    const RelayoutPlan plan = PlanRelayout(5220, 11190);
    const std::vector<RelayoutTarget> order = {
        RelayoutTarget::Command1Top, RelayoutTarget::Label1Top, RelayoutTarget::SearchTextTop,
        RelayoutTarget::Command2Top, RelayoutTarget::ListWidth, RelayoutTarget::ListHeight,
        RelayoutTarget::Column5Width};
    // In the order above: the tops are the height less 1390 (5220 - 1390 = 3830), or less 1340 for
    // the label; then width - 135, height - 1470 and width - 6310.
    const std::vector<float> values = {3830, 3880, 3830, 3830, 11055, 3750, 4880};
    // Both tables are read at the plan's index, so a step added to the plan needs an entry in
    // each.
    for (std::size_t i = 0; i < plan.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan[i].target, order[i]);
        EXPECT_EQ(plan[i].twips, values[i]);
    }
}

TEST(PlanRelayout, ComputesInSinglePrecision)
{
    // 16777217 has no float of its own: the sizes are those of the float outer size.
    const RelayoutPlan plan = PlanRelayout(16777217.0f, 16777217.0f);
    // The float nearest to 2^24 + 1 is 2^24, so the top is 16775826, not 16775827. Both are exact
    // floats, so the comparison needs no tolerance.
    EXPECT_EQ(plan[0].twips, 16777216.0f - 1390.0f);
    EXPECT_EQ(plan[4].twips, 16777216.0f - 135.0f);
}

TEST(ApplyRelayout, StopsSilentlyAtTheFirstSizeTheListRefuses)
{
    struct Case
    {
        const char* name;
        float outerHeight;
        float outerWidth;
        // The steps completed before a refusal: 4 when the list's width is refused, 5 when its
        // height is, 7 when all ran.
        int applied;
        Tops tops;
        // From here on, what the list reports afterwards; a refused or unreached step leaves the
        // starting value.
        float listWidth;
        float listHeight;
        float column5;
    };
    // The list starts 1000 x 2000 with its last column 5105 wide.
    const Case cases[] = {
        {"design size", 5220, 11190, 7, {3830, 3880, 3830, 3830}, 11055, 3750, 4880},
        {"narrower than the last column's start: a negative width is passed on",
         5220,
         6000,
         7,
         {3830, 3880, 3830, 3830},
         5865,
         3750,
         -310},
        {"height 0 is a size", 1470, 11190, 7, {80, 130, 80, 80}, 11055, 0, 4880},
        {"lower than the list: tops go negative, the height fails, the column stays",
         1000,
         11190,
         5,
         {-390, -340, -390, -390},
         11055,
         2000,
         5105},
        {"narrower than the list's margin: the width fails, nothing after it runs",
         5220,
         100,
         4,
         {3830, 3880, 3830, 3830},
         1000,
         2000,
         5105},
        {"not a number fails at the first size",
         5220,
         std::numeric_limits<float>::quiet_NaN(),
         4,
         {3830, 3880, 3830, 3830},
         1000,
         2000,
         5105},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new list for each case, so no size left by an earlier one can pass for a step that
        // ran.
        InMemoryList list;
        list.SetWidth(1000);
        list.SetHeight(2000);
        Tops tops;
        // Only tops go through the callback; widths and the height go to the list itself. With
        // height 1000 the list height would be -470, which ends the run after five steps.
        const int applied =
            ApplyRelayout(PlanRelayout(c.outerHeight, c.outerWidth), list,
                          [&tops](RelayoutTarget target, float top) { Record(tops, target, top); });
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(tops.command1, c.tops.command1);
        EXPECT_EQ(tops.label1, c.tops.label1);
        EXPECT_EQ(tops.searchText, c.tops.searchText);
        EXPECT_EQ(tops.command2, c.tops.command2);
        EXPECT_EQ(list.Width(), c.listWidth);
        EXPECT_EQ(list.Height(), c.listHeight);
        // Column 5 comes last, so any refusal leaves it at 5105. Unlike the list's width, it takes
        // a negative value: 6000 - 6310 = -310.
        EXPECT_EQ(list.ColumnWidth(5), c.column5);
        // Columns 1 to 4 are never touched.
        EXPECT_EQ(list.ColumnWidth(1), 3481);
        EXPECT_EQ(list.ColumnWidth(4), 1300);
    }
}

} // namespace
} // namespace vantorcl
