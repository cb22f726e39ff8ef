/*
 * Converts between twips and pixels by one shared factor.
 */
#include "ui/runtime/twips.h"

#include <cmath>

namespace vantorcl
{

int TwipsToPixels(float twips)
{
    // 22.5 twips is 1.5 pixels and gives 2; -22.5 gives -2.
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

float PixelsToTwips(int pixels)
{
    return static_cast<float>(pixels) * kTwipsPerPixel;
}

float PixelsToTwips(double pixels)
{
    return static_cast<float>(pixels * kTwipsPerPixel);
}

} // namespace vantorcl
