#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace vantorcl::artwork
{

// The sizes, in pixels, at which desktops and software centres look for an application's
// icon in the icon theme (hicolor/NxN/apps), besides the 32 of the drawn icon itself.
const QList<int>& DesktopIconSizes();

// The 32 x 32 icon at `size` pixels square, as an ARGB image. Each drawn pixel becomes a
// block of whole pixels where the size is a multiple of 32; other sizes are scaled smoothly
// from the next larger multiple, so that the cartridge keeps its shape.
QImage ScaleIcon(const QImage& icon, int size);

// The icon as a scalable SVG picture: one rectangle for each run of pixels of one colour in a
// row, on a 32 x 32 grid, drawn with crisp edges at every size.
QByteArray IconSvg(const QImage& icon);

} // namespace vantorcl::artwork
