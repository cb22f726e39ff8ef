/*
 * Keeps the last values the list gave its controls, so that tests can read them back. Columns and
 * panels count from 1, the arrays from 0.
 */
#include "tests/support/in_memory_list.h"

#include "list/list_checks.h"

namespace vantorcl::testing
{

float InMemoryControls::ColumnWidth(std::int16_t column) const
{
    return widths[static_cast<std::size_t>(column - 1)];
}

void InMemoryControls::SetColumnWidth(std::int16_t column, float twips)
{
    widths[static_cast<std::size_t>(column - 1)] = twips;
}

void InMemoryControls::SetWidth(float twips)
{
    width = twips;
}

void InMemoryControls::SetHeight(float twips)
{
    height = twips;
}

void InMemoryControls::SetPanelText(int index, const std::string& text)
{
    panels[static_cast<std::size_t>(index - 1)] = text;
}

const std::string& InMemoryList::PanelText(int index) const
{
    // PanelSlot turns the panel number into the array index, so 1 is not taken off here.
    return controls.panels[PanelSlot(index)];
}

} // namespace vantorcl::testing
