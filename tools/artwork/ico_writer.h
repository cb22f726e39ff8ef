#pragma once

#include <QByteArray>
#include <QImage>

namespace vantorcl::artwork
{

// The bytes of a Windows icon file holding `image` as one 4-bit (16-colour) picture with its
// transparency mask. `image` must be indexed with at most 16 palette entries; pixels whose
// palette colour is fully transparent become transparent in the icon.
QByteArray EncodeIco(const QImage& image);

} // namespace vantorcl::artwork
