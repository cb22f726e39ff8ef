// The splash picture and the About box's icon on a screen scaled to twice the size
// (QT_SCALE_FACTOR=2, the entry "scaled." of these tests): each picture pixel becomes a 2 x 2
// block of its own colour, as sharp as a picture of that many pixels can be, never blurred
// by smoothing between neighbours.
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/ui/windows/window_test_support.h"
#include "ui/runtime/app_pictures.h"
#include "ui/windows/frm_about.h"
#include "ui/windows/frm_splash.h"

namespace vantorcl::testing
{
namespace
{

constexpr int kScale = 2;

// How many pixels of `picture` (opaque ones only) do not come out of `shown` as a block of
// their own colour, `shown` being the picture drawn at kScale from `origin` (in the
// picture's pixels).
int BlurredPixels(const QImage& picture, const QImage& shown, QPoint origin)
{
    int blurred = 0;
    for (int y = 0; y < picture.height(); ++y)
    {
        for (int x = 0; x < picture.width(); ++x)
        {
            const QRgb source = picture.pixel(x, y);
            if (qAlpha(source) != 255)
            {
                continue;
            }
            for (int dy = 0; dy < kScale; ++dy)
            {
                for (int dx = 0; dx < kScale; ++dx)
                {
                    const QPoint at((origin.x() + x) * kScale + dx, (origin.y() + y) * kScale + dy);
                    if (shown.rect().contains(at) && (shown.pixel(at) | 0xFF000000u) != source)
                    {
                        ++blurred;
                        dx = dy = kScale; // count the pixel once
                    }
                }
            }
        }
    }
    return blurred;
}

class ScaledPicturesTest : public WindowTest
{
protected:
    void SetUp() override
    {
        QWidget probe;
        if (probe.devicePixelRatioF() != kScale)
        {
            GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2";
        }
    }
};

TEST_F(ScaledPicturesTest, TheSplashPictureIsDoubledPixelForPixel)
{
    auto* splash = new FrmSplash(
        runtime, [] {}, 60'000);
    splash->show();
    const QImage shown = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), splash->size() * kScale);
    const QImage picture = QImage(SplashResourcePath())
                               .copy(0, 0, splash->width(), splash->height())
                               .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(BlurredPixels(picture, shown, QPoint(0, 0)), 0);
}

TEST_F(ScaledPicturesTest, TheAboutBoxIconIsDoubledPixelForPixel)
{
    QWidget owner;
    auto* about = new FrmAbout(runtime, &owner);
    about->show();
    auto* picIcon = about->findChild<QLabel*>(QStringLiteral("picIcon"));
    ASSERT_NE(picIcon, nullptr);
    const QImage icon = QImage(IconResourcePath()).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(picIcon->size(), icon.size()) << "the icon keeps its size in the window's units";
    const QImage shown = picIcon->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(BlurredPixels(icon, shown, QPoint(0, 0)), 0);
}

TEST(AppIcon, OffersTheIconAtOnceTwiceAndThreeTimesItsSizeEachPixelABlock)
{
    const QImage picture = QImage(IconResourcePath()).convertToFormat(QImage::Format_ARGB32);
    const QIcon icon = AppIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{32, 32}, {64, 64}, {96, 96}}));
    for (const int factor : {1, 2, 3})
    {
        SCOPED_TRACE(factor);
        const QImage shown = icon.pixmap(QSize(32, 32) * factor, 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), QSize(32, 32) * factor);
        for (int y = 0; y < shown.height(); ++y)
        {
            for (int x = 0; x < shown.width(); ++x)
            {
                ASSERT_EQ(shown.pixel(x, y), picture.pixel(x / factor, y / factor))
                    << x << ", " << y;
            }
        }
    }
}

// Qt keeps what a window hands the display server of its icon in its pixmap cache, under
// the key of the picture it came from: an icon made anew for every box opened filled that
// cache with copies (10 MB of them in a long session).
TEST(AppIcon, IsTheSamePicturesEveryTime)
{
    const QIcon first = AppIcon();
    const QIcon again = AppIcon();
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_EQ(first.pixmap(QSize(64, 64), 1.0).cacheKey(),
              again.pixmap(QSize(64, 64), 1.0).cacheKey());
}

} // namespace
} // namespace vantorcl::testing
