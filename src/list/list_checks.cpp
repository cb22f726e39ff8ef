/*
 * Range checks that either hand back a usable value or throw ListRefused, so a caller that checks
 * first has changed nothing when a number is refused.
 */
#include "list/list_checks.h"

#include <cmath>

#include "data/rom_entry.h"
#include "list/list_model.h"

namespace vantorcl
{

namespace
{

constexpr int kPanelCount = 2;

} // namespace

std::size_t ColumnSlot(std::int16_t column)
{
    if (column < 1 || column > static_cast<std::int16_t>(kColumnCount))
    {
        throw ListRefused("column out of range");
    }
    return static_cast<std::size_t>(column - 1);
}

void CheckSubItemIndex(int index)
{
    // The upper bound excludes the column count because column 1 is the row's own text: 4 passes,
    // 5 is refused.
    if (index < 1 || index >= static_cast<int>(kColumnCount))
    {
        throw ListRefused("sub-item index out of range");
    }
}

std::size_t PanelSlot(int index)
{
    if (index < 1 || index > kPanelCount)
    {
        throw ListRefused("panel out of range");
    }
    return static_cast<std::size_t>(index - 1);
}

// NaN is refused along with negative sizes: the list cannot take either.
float CheckedSize(float twips)
{
    if (!(twips >= 0))
    {
        throw ListRefused("negative size");
    }
    return twips;
}

float CheckedColumnWidth(float twips)
{
    // Negative widths pass: a window 6000 wide leaves column 5 with 6000 - 6310 = -310.
    if (std::isnan(twips))
    {
        throw ListRefused("width is not a number");
    }
    return twips;
}

} // namespace vantorcl
