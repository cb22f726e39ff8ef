/*
 * Turns a window size into seven ordered steps, then carries them out. PlanRelayout only computes
 * and sets no lower limit. ApplyRelayout finds out from an exception that a value was refused and
 * stops there.
 */
#include "list/relayout.h"

#include <exception>

namespace vantorcl
{

RelayoutPlan PlanRelayout(float outerHeight, float outerWidth)
{
    // A narrow window gives negative sizes: an outer width of 100 makes ListWidth -35.
    return {{
        {RelayoutTarget::Command1Top, outerHeight - 1390.0f},
        {RelayoutTarget::Label1Top, outerHeight - 1340.0f},
        {RelayoutTarget::SearchTextTop, outerHeight - 1390.0f},
        {RelayoutTarget::Command2Top, outerHeight - 1390.0f},
        {RelayoutTarget::ListWidth, outerWidth - 135.0f},
        {RelayoutTarget::ListHeight, outerHeight - 1470.0f},
        {RelayoutTarget::Column5Width, outerWidth - 6310.0f},
    }};
}

int ApplyRelayout(const RelayoutPlan& plan, ListModel& list,
                  const std::function<void(RelayoutTarget target, float top)>& setTop)
{
    int applied = 0;
    try
    {
        for (const RelayoutStep& step : plan)
        {
            switch (step.target)
            {
            case RelayoutTarget::ListWidth:
                list.SetWidth(step.twips);
                break;
            case RelayoutTarget::ListHeight:
                list.SetHeight(step.twips);
                break;
            case RelayoutTarget::Column5Width:
                list.SetColumnWidth(5, step.twips);
                break;
            default:
                setTop(step.target, step.twips);
                break;
            }
            // Reached only when the step did not throw: if ListWidth, the fifth step, is refused,
            // the result is 4 and the height and column 5 stay as they were.
            ++applied;
        }
    }
    catch (const std::exception&)
    {
        // Any failure ends the relayout quietly; the next resize starts again from the top.
    }
    return applied;
}

} // namespace vantorcl
