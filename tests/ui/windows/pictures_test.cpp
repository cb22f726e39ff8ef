/*
 * Checks the compiled-in icon and splash picture by loading them from their resource paths.
 */
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <gtest/gtest.h>

#include "ui/runtime/app_pictures.h"

namespace vantorcl
{
namespace
{

TEST(Pictures, TheIconIs32By32InSixteenColours)
{
    const QImage icon(IconResourcePath());
    ASSERT_FALSE(icon.isNull()) << "the icon is compiled in";
    EXPECT_EQ(icon.size(), QSize(32, 32));
    // Whole pixel values, alpha included, so the transparent background takes one of the sixteen
    // places.
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
    {
        for (int x = 0; x < icon.width(); ++x)
        {
            colours.insert(icon.pixel(x, y));
        }
    }
    EXPECT_LE(colours.size(), 16);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "a transparent background";
}

TEST(Pictures, TheSplashPictureIsAJpegOf489By241)
{
    QImageReader reader(SplashResourcePath());
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(489, 241));
    // The size can come from the header alone; a full read shows that the pixel data decodes too.
    EXPECT_FALSE(reader.read().isNull());
}

} // namespace
} // namespace vantorcl
