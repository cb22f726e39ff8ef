#pragma once

#include <QImage>

namespace vantorcl::artwork
{

// The program's icon: a game cartridge whose label is a little list with coloured level
// bars. 32 x 32 pixels, an indexed image with a palette of 16 colours; entry 0 is the
// transparent one.
QImage DrawIcon();

} // namespace vantorcl::artwork
