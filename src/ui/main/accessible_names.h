#pragma once

#include <array>
#include <string_view>

namespace vantorcl
{

// What assistive technologies (screen readers) are told about the main window's controls
// whose looks do not say it: names in the program's own plain words, and descriptions where
// a name is not enough. The buttons and menus are named by their captions, the search box
// by its label.

inline constexpr std::string_view kListName = "Compatibility list";
inline constexpr std::string_view kListDescription =
    "One row per game: name, microcode, playability level, relative speed and comment. "
    "Ctrl+1 to Ctrl+5 sort by a column, Ctrl+C copies the selected rows";
inline constexpr std::string_view kSearchBoxDescription =
    "A part of the names to look for; OK shows the games whose names contain it";
inline constexpr std::string_view kShowAllDescription = "Shows the whole list again";
inline constexpr std::string_view kOkDescription =
    "Shows the games whose names contain the text of the search box";
inline constexpr std::string_view kMenuBarName = "Menu bar";
inline constexpr std::string_view kStatusBarName = "Status bar";
inline constexpr std::string_view kSizeGripName = "Window size grip";
// The status bar's notification, named by the message it last told; before the first one so.
inline constexpr std::string_view kAnnouncementName = "Announcement";

// Each panel is named by what it tells followed by what it shows now, so that the name
// changes, and is announced, whenever the panel's text does.
inline constexpr std::array<std::string_view, 2> kPanelNames = {"Hint", "Column under the pointer"};
inline constexpr std::array<std::string_view, 2> kPanelDescriptions = {
    "What the control under the mouse pointer is for", "The list column under the mouse pointer"};

} // namespace vantorcl
