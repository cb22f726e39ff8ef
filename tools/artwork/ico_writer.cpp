#include "tools/artwork/ico_writer.h"

#include <QtEndian>
#include <stdexcept>

namespace vantorcl::artwork
{
namespace
{

void Put16(QByteArray& out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void Put32(QByteArray& out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// Bitmap rows are padded to whole 32-bit words.
int RowBytes(int width, int bitsPerPixel)
{
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

} // namespace

QByteArray EncodeIco(const QImage& image)
{
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() > 16 ||
        image.width() > 255 || image.height() > 255)
    {
        throw std::invalid_argument("an icon needs an indexed image of at most 16 colours");
    }
    const int width = image.width();
    const int height = image.height();
    const int colourBytes = RowBytes(width, 4) * height;
    const int maskBytes = RowBytes(width, 1) * height;
    const int headerBytes = 40 + 16 * 4;
    const int imageBytes = headerBytes + colourBytes + maskBytes;

    QByteArray out;
    // The directory: one 4-bit picture.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.append(static_cast<char>(width));
    out.append(static_cast<char>(height));
    out.append(static_cast<char>(16));
    out.append('\0');
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, static_cast<quint32>(imageBytes));
    Put32(out, 6 + 16);

    // The bitmap header; its height counts the colour rows and the mask rows together.
    Put32(out, 40);
    Put32(out, static_cast<quint32>(width));
    Put32(out, static_cast<quint32>(height * 2));
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, static_cast<quint32>(colourBytes + maskBytes));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 16);
    Put32(out, 0);

    // Palette as blue, green, red, zero; a transparent entry is stored as black.
    for (int i = 0; i < 16; ++i)
    {
        const QRgb rgb = i < image.colorCount() ? image.color(i) : qRgb(0, 0, 0);
        const bool clear = qAlpha(rgb) == 0;
        out.append(static_cast<char>(clear ? 0 : qBlue(rgb)));
        out.append(static_cast<char>(clear ? 0 : qGreen(rgb)));
        out.append(static_cast<char>(clear ? 0 : qRed(rgb)));
        out.append('\0');
    }

    // Rows run from the bottom up, in the colour plane and in the mask alike.
    for (int y = height - 1; y >= 0; --y)
    {
        QByteArray row(RowBytes(width, 4), '\0');
        for (int x = 0; x < width; ++x)
        {
            const int index = image.pixelIndex(x, y) & 0x0F;
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = height - 1; y >= 0; --y)
    {
        QByteArray row(RowBytes(width, 1), '\0');
        for (int x = 0; x < width; ++x)
        {
            if (qAlpha(image.color(image.pixelIndex(x, y))) == 0)
            {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
    return out;
}

} // namespace vantorcl::artwork
