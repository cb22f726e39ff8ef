#pragma once

#include "ui/runtime/twips_geometry.h"

namespace vantorcl
{

// The About box as designed, in twips from the top left corner of its client area.
inline constexpr float kAboutClientWidth = 5730;
inline constexpr float kAboutClientHeight = 2610;

// The picture box grows or shrinks to its picture; this is the icon's 32 x 32 pixels.
inline constexpr ControlPlace kAboutPicIconPlace = {240, 240, 480, 480};
inline constexpr ControlPlace kAboutCmdOkPlace = {2040, 2040, 1260, 345};
inline constexpr ControlPlace kAboutLabel1Place = {1080, 1560, 3135, 255};
inline constexpr ControlPlace kAboutLblDescriptionPlace = {1080, 1080, 3885, 450};
inline constexpr ControlPlace kAboutLblTitlePlace = {1050, 240, 3885, 480};
inline constexpr ControlPlace kAboutLblVersionPlace = {1050, 780, 3885, 225};

// The two members of the line array Line1 run from the same left end along one horizontal:
// index 0 white and 2 pixels thick, index 1 grey, 1 pixel thick and a little longer.
inline constexpr float kAboutRuleLeft = 120;
inline constexpr float kAboutRuleTop = 1920;
inline constexpr float kAboutLine1Index0Right = 5669;
inline constexpr float kAboutLine1Index1Right = 5684;

} // namespace vantorcl
