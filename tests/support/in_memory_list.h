#pragma once

#include <array>
#include <string>

#include "list/list_controls.h"
#include "list/rom_list.h"
#include "list/start_column_widths.h"

namespace vantorcl::testing
{

// What an in-memory list's controls were last told: the column widths (the main window's
// start widths at first), the list's size and the two panels.
struct InMemoryControls final : public ListControls
{
    float ColumnWidth(std::int16_t column) const override;
    void SetColumnWidth(std::int16_t column, float twips) override;
    void SetWidth(float twips) override;
    void SetHeight(float twips) override;
    void SetPanelText(int index, const std::string& text) override;

    std::array<float, kColumnCount> widths = kStartColumnWidths;
    float width = 0;
    float height = 0;
    std::array<std::string, 2> panels;
};

// Holds the controls, so that they exist before the list that is given them.
struct InMemoryControlsHolder
{
    InMemoryControls controls;
};

// The list contract held in memory, with no view: for the tests, the benchmark and the
// fuzz targets.
class InMemoryList final : private InMemoryControlsHolder, public RomList
{
public:
    InMemoryList() : RomList(controls) {}

    // What the list was last told.
    float Width() const { return controls.width; }
    float Height() const { return controls.height; }
    // Panel 1 or 2; another index throws ListRefused.
    const std::string& PanelText(int index) const;
};

} // namespace vantorcl::testing
