#pragma once

#include <QImage>

namespace vantorcl::artwork
{

// The start-up picture: 489 x 241 pixels with the title, the version, a line drawing of a
// game controller, the icon and the distribution notice. The window that shows it is 3
// pixels narrower, so nothing that matters lies in the rightmost 3 columns.
QImage DrawSplash(const QImage& icon);

} // namespace vantorcl::artwork
