/*
 * Checks the splash window's shape and picture, its single timer tick and its indifference to
 * input. A callback stands where the main window would open, and the tests watch its calls, the
 * runtime's list of forms and the splash's own timer. Each splash is created with new and never
 * deleted here: a tick unloads and destroys it, and otherwise the fixture's destructor unloads it.
 */
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/ui/windows/window_test_support.h"
#include "ui/runtime/app_pictures.h"
#include "ui/windows/frm_splash.h"

namespace vantorcl
{
namespace
{

class SplashTest : public testing::WindowTest
{
protected:
    // A splash whose timer will not tick during the test unless the test asks for it.
    FrmSplash* MakeSplash(std::function<void()> showMain, int intervalMs = 60 * 60 * 1000)
    {
        // The default interval is 60 * 60 * 1000 = 3,600,000 ms, one hour, far longer than a test
        // runs.
        return new FrmSplash(runtime, std::move(showMain), intervalMs);
    }

    static QTimer* Timer1(QWidget* splash)
    {
        return splash->findChild<QTimer*>(QStringLiteral("Timer1"));
    }
};

TEST_F(SplashTest, IsAFramelessFixedWindowWithoutTaskBarButtonAndStartsItsTimerAtOnce)
{
    // No interval is passed, so the 550 ms checked below is the constructor's own default.
    FrmSplash* splash = new FrmSplash(runtime, [] {});
    EXPECT_EQ(splash->objectName(), "frmSplash");
    // The splash type keeps it off the task bar on X11 and on Windows (a tool window there).
    EXPECT_EQ(splash->windowType(), Qt::SplashScreen);
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    // 7290 x 3615 twips, and the user cannot resize it.
    EXPECT_EQ(splash->minimumSize(), QSize(486, 241));
    // 7290 / 15 = 486 and 3615 / 15 = 241, at 15 twips to the pixel.
    EXPECT_EQ(splash->maximumSize(), QSize(486, 241));
    ASSERT_NE(Timer1(splash), nullptr);
    EXPECT_EQ(Timer1(splash)->interval(), 550);
    EXPECT_EQ(Timer1(splash)->timerType(), Qt::PreciseTimer) << "never ticks early";
    EXPECT_TRUE(Timer1(splash)->isActive()) << "counting from creation, before it is shown";
    EXPECT_EQ(runtime.Forms().Count(), 1);
    // Creating the form is enough to load it; it has not been shown yet.
    EXPECT_EQ(runtime.Forms().At(0), splash);

    splash->show();
    const QRect screen = splash->screen()->availableGeometry();
    EXPECT_LE((splash->frameGeometry().center() - screen.center()).manhattanLength(), 2);
}

TEST_F(SplashTest, DrawsThePictureAtItsOwnSizeCuttingOffItsRightEdge)
{
    const QImage picture(SplashResourcePath());
    ASSERT_EQ(picture.size(), QSize(489, 241));
    FrmSplash* splash = MakeSplash([] {});
    splash->show();

    const QImage shown = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(486, 241));
    // The picture is 489 wide and the window 486, so the last three columns are lost and nothing
    // is scaled. Both sides are converted to one format so that only the pixels are compared.
    EXPECT_EQ(shown, picture.copy(0, 0, 486, 241).convertToFormat(QImage::Format_RGB32));
}

TEST_F(SplashTest, TickUnloadsTheSplashThenOpensTheMainWindowThenStopsTheTimer)
{
    // Each field starts at the opposite of what is expected, so a step that never ran cannot pass.
    struct Seen
    {
        int calls = 0;
        bool splashVisible = true;
        bool splashLoaded = true;
        bool handlerDone = false;
        bool timerActiveAfterTick = true;
    } seen;
    // Declared before it is assigned because the callback captures it by reference and reads it
    // during the tick.
    QPointer<FrmSplash> splash;
    splash = MakeSplash(
        [&]
        {
            ++seen.calls;
            seen.splashVisible = splash != nullptr && splash->isVisible();
            seen.splashLoaded = runtime.Forms().Contains(splash);
        },
        5);
    // Connected after the splash's own handler, so it runs right after that returns.
    QTimer* timer = Timer1(splash);
    // Slots run in the order they were connected. The timer is also the context object, so the
    // connection ends when the timer is destroyed.
    QObject::connect(timer, &QTimer::timeout, timer,
                     [&, timer]
                     {
                         seen.handlerDone = true;
                         seen.timerActiveAfterTick = timer->isActive();
                     });
    splash->show();

    // Waits for the second handler rather than for the callback, since the timer is stopped only
    // after the callback has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.handlerDone; }, 5000));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_FALSE(seen.splashVisible);
    EXPECT_FALSE(seen.splashLoaded);
    EXPECT_FALSE(seen.timerActiveAfterTick);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 5000))
        << "an unloaded splash is destroyed";
    EXPECT_EQ(runtime.Forms().Count(), 0);
    // Counted again after the event loop has run on, to catch a late second call.
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(SplashTest, TicksOnceWhileTheMainWindowsOpeningRunsANestedEventLoop)
{
    // Opening the main window may show a message box, whose event loop runs for as long as
    // the user takes; the splash must not tick again meanwhile.
    constexpr int kIntervalMs = 5;
    int calls = 0;
    QPointer<FrmSplash> splash = MakeSplash(
        [&]
        {
            ++calls;
            // Stands in for the message box: exec() keeps the splash's tick handler from returning
            // while other events are still delivered.
            QEventLoop box;
            QTimer probe;
            int probeTicks = 0;
            QObject::connect(&probe, &QTimer::timeout, &box,
                             [&]
                             {
                                 // Ten probe ticks at 5 ms hold the loop open for about 50 ms,
                                 // room for several more splash ticks if the splash still
                                 // delivered them.
                                 if (++probeTicks == 10)
                                 {
                                     box.quit();
                                 }
                             });
            probe.start(kIntervalMs);
            box.exec();
        },
        kIntervalMs);
    splash->show();

    // Waiting for the splash to be destroyed as well lets the whole tick finish before the calls
    // are counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0 && splash.isNull(); }, 5000));
    EXPECT_EQ(calls, 1);
}

TEST_F(SplashTest, KeysClicksAndCloseRequestsChangeNothing)
{
    int calls = 0;
    FrmSplash* splash = MakeSplash([&] { ++calls; });
    splash->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));

    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_A})
    {
        QTest::keyClick(splash, key);
    }
    // This delivers only the key event to the widget; the close request that a window manager
    // would make of it is tried separately by close() below.
    QTest::keyClick(splash, Qt::Key_F4, Qt::AltModifier);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    {
        QTest::mouseClick(splash, button, {}, QPoint(100, 100));
    }
    QTest::mouseDClick(splash, Qt::LeftButton, {}, QPoint(10, 10));
    // close() returns false when the widget ignores the close event.
    EXPECT_FALSE(splash->close());

    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(runtime.Forms().Contains(splash));
    EXPECT_TRUE(Timer1(splash)->isActive());
    // With the timer set to an hour, a call here could only have come from the input above.
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace vantorcl
