#pragma once

#include <QRect>
#include <QSize>

namespace vantorcl
{

// A rectangle given in twips (left, top, width, height), in device-independent pixels.
QRect TwipsRect(float left, float top, float width, float height);

// A size given in twips, in device-independent pixels.
QSize TwipsSize(float width, float height);

} // namespace vantorcl
