#pragma once

#include <array>
#include <functional>

#include "list/list_model.h"

namespace vantorcl
{

// What one step of the relayout sets: the top of a bottom-row control, or a size of the
// list.
enum class RelayoutTarget
{
    Command1Top,
    Label1Top,
    SearchTextTop,
    Command2Top,
    ListWidth,
    ListHeight,
    Column5Width
};

struct RelayoutStep
{
    RelayoutTarget target;
    float twips;
};

using RelayoutPlan = std::array<RelayoutStep, 7>;

// The steps that make the controls follow a window of outer height `outerHeight` and
// outer width `outerWidth` (twips, border, title bar and menu bar included), in the order
// they must run: the bottom row keeps its distance from the bottom edge, the list takes
// the rest, the last column what is left of the width.
RelayoutPlan PlanRelayout(float outerHeight, float outerWidth);

// Runs the steps in order: tops through `setTop`, sizes through the list. The first step
// that fails ends the relayout silently; the steps before it keep their effect. A
// negative top is no failure (the control lies above the visible area); a size the list
// refuses is. Returns how many steps took effect.
int ApplyRelayout(const RelayoutPlan& plan, ListModel& list,
                  const std::function<void(RelayoutTarget target, float top)>& setTop);

} // namespace vantorcl
