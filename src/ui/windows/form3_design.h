#pragma once

#include "ui/runtime/twips_geometry.h"

namespace vantorcl
{

// The legend window as designed, in twips from the top left corner of its client area.
inline constexpr float kLegendClientWidth = 6435;
inline constexpr float kLegendClientHeight = 2250;

// The label `pl`, which holds the whole legend.
inline constexpr ControlPlace kLegendPlPlace = {120, 120, 6135, 2055};

} // namespace vantorcl
