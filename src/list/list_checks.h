#pragma once

#include <cstddef>
#include <cstdint>

namespace vantorcl
{

// The rules every list applies to what it is told, before it acts on it. Each returns the
// checked value (a column or panel number as a 0-based slot) or throws ListRefused.

// ColumnHeaders(column): column 1 to 5.
std::size_t ColumnSlot(std::int16_t column);

// SubItems(index): index 1 to 4.
void CheckSubItemIndex(int index);

// Panels(index): index 1 or 2.
std::size_t PanelSlot(int index);

// Width and Height of the list: a number that is not negative.
float CheckedSize(float twips);

// A column's width: any number, negative included (the relayout gives the last column what
// is left of a narrow window; the view shows that as it can), but not NaN.
float CheckedColumnWidth(float twips);

} // namespace vantorcl
