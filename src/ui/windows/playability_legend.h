#pragma once

#include <QString>

namespace vantorcl
{

// The legend of the playability levels: a heading and the six level lines, each ended by a
// carriage return and a line feed, the last one included.
QString PlayabilityLegendText();

} // namespace vantorcl
