#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "list/list_model.h"

namespace vantorcl
{

inline constexpr std::string_view kShowAllHint = "Show all the roms";
inline constexpr std::string_view kSearchBoxHint = "Type here the criterias to search the rom list";
inline constexpr std::string_view kListHintPrefix = "Rom Database List version ";

// The name panel 2 gives the column under the pointer, `x` twips from the left edge of the
// list's content (where column 1 starts, however far the list is scrolled sideways), with
// columns 1 to 4 `widths` wide (column 5 is everything past them). Nothing
// where the panel keeps its text: x below 1, or x exactly at the end of column 4.
std::optional<std::string_view> ColumnNameAt(float x, const std::array<float, 4>& widths);

// The pointer moved over the list: panel 1 names the list version, read from the
// settings file now, and panel 2 the column under `x`, from the widths of this moment.
void ShowListHint(ListModel& list, const std::filesystem::path& programDir, float x);

// The pointer moved over Show All or over the search box: panel 1 only.
void ShowShowAllHint(ListModel& list);
void ShowSearchBoxHint(ListModel& list);

} // namespace vantorcl
