#pragma once

#include <cstdint>
#include <string>

namespace vantorcl
{

// The drawn side of the list and the status bar: what a RomList passes on once the list's
// rules (list_checks.h) have let it through. Column numbers are 1 to 5, panel numbers 1 or
// 2, sizes not negative; a column's width is a number, maybe negative, shown as best the
// view can.
class ListControls
{
public:
    virtual ~ListControls() = default;

    virtual float ColumnWidth(std::int16_t column) const = 0;
    virtual void SetColumnWidth(std::int16_t column, float twips) = 0;
    virtual void SetWidth(float twips) = 0;
    virtual void SetHeight(float twips) = 0;
    virtual void SetPanelText(int index, const std::string& text) = 0;
};

} // namespace vantorcl
