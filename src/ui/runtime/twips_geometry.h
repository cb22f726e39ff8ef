#pragma once

#include <QRect>
#include <QSize>

namespace vantorcl
{

// Where a control stands, in twips from the top left corner of its window's inside area.
struct ControlPlace
{
    float left;
    float top;
    float width;
    float height;
};

// A rectangle given in twips (left, top, width, height), in device-independent pixels.
QRect TwipsRect(float left, float top, float width, float height);
QRect TwipsRect(const ControlPlace& place);

// A size given in twips, in device-independent pixels.
QSize TwipsSize(float width, float height);

} // namespace vantorcl
