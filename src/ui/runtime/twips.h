#pragma once

namespace vantorcl
{

// Every position and size in the program is in twips (1/1440 inch). On screen a
// device-independent pixel is 15 twips, as on the 96-dpi displays the layout was made for;
// Qt scales device-independent pixels to the screen's real density.
inline constexpr float kTwipsPerPixel = 15.0f;

// Twips to device-independent pixels, rounded to the nearest pixel, halves away from zero.
// The one rounding rule of the program.
int TwipsToPixels(float twips);

// Device-independent pixels to twips; exact.
float PixelsToTwips(int pixels);

// Pixels as a float (e.g. a mouse position) to twips; exact up to float precision.
float PixelsToTwips(double pixels);

} // namespace vantorcl
