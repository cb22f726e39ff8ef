/*
 * Converts twips geometry to pixels, value by value.
 */
#include "ui/runtime/twips_geometry.h"

#include "ui/runtime/twips.h"

namespace vantorcl
{

QRect TwipsRect(float left, float top, float width, float height)
{
    // Width is rounded apart from left: 7 and 7 give 0 and 0, though their sum, 14, would round to
    // 1.
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

QRect TwipsRect(const ControlPlace& place)
{
    return TwipsRect(place.left, place.top, place.width, place.height);
}

QSize TwipsSize(float width, float height)
{
    return QSize(TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace vantorcl
