#pragma once

#include <array>
#include <string_view>

#include "ui/runtime/twips_geometry.h"

namespace vantorcl
{

// The main window as designed: the inside area (below the menu bar, status bar included)
// and the controls in it.
inline constexpr float kInsideWidth = 11100;
inline constexpr float kInsideHeight = 4425;

// The border, title bar and menu bar the relayout formulas were laid out around. The
// relayout reads the inside area plus these, whatever the window manager draws, so the
// design size reproduces the designed places.
inline constexpr float kFrameAllowanceWidth = 90;
inline constexpr float kFrameAllowanceHeight = 795;

inline constexpr ControlPlace kListViewPlace = {0, 0, 11055, 3735};
inline constexpr ControlPlace kCommand1Place = {9960, 3840, 855, 255};
inline constexpr ControlPlace kSearchTextPlace = {1320, 3840, 1935, 285};
inline constexpr ControlPlace kLabel1Place = {120, 3880, 1095, 255};
inline constexpr ControlPlace kCommand2Place = {3480, 3840, 975, 255};
inline constexpr float kStatusBarHeight = 255;

// Status-bar panels 1 and 2; each width is also the panel's minimum.
inline constexpr std::array<float, 2> kPanelWidths = {4000, 2000};

inline constexpr std::string_view kCaptionPrefix = "Vantor compatibility List Version ";
inline constexpr std::string_view kShowAllCaption = "Show All";
inline constexpr std::string_view kOkCaption = "OK";
inline constexpr std::string_view kSearchLabelCaption = "Search:";
inline constexpr int kSearchLabelPointSize = 9;

inline constexpr std::string_view kFileMenuText = "File";
inline constexpr std::string_view kExitItemText = "Exit";
inline constexpr std::string_view kHelpMenuText = "Help";
inline constexpr std::string_view kLegendItemText = "About Playability Level";
inline constexpr std::string_view kAboutItemText = "About VantorCL";

} // namespace vantorcl
