// The whole start-up, in-process: the same start as main()'s, on a program directory of the
// test's own. The first test keeps the real 550 ms splash; the others, which are about what
// follows it, start with a short one.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/startup.h"
#include "list/message_presenter.h"
#include "tests/e2e/program_dir.h"
#include "tests/e2e/program_end.h"
#include "tests/e2e/window_watch.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/support/unload_forms.h"
#include "ui/runtime/form_runtime.h"
#include "ui/windows/frm_splash.h"

namespace vantorcl
{
namespace
{

using testing::TopLevelWindow;
using testing::VisibleWindows;

// The splash of the tests that do not look at its timing.
constexpr int kShortSplashMs = 10;

// Records each message with the windows that were visible when it was shown.
class WatchingMessages final : public MessagePresenter
{
public:
    struct Shown
    {
        std::string text;
        QStringList visibleWindows;
    };

    void ShowMessage(std::string_view text) override
    {
        // The string_view is copied because the caller's text need not outlive the call. The
        // window names must be taken here too, since by the time a test looks at them other
        // windows are up.
        shown.push_back({std::string(text), VisibleWindows()});
    }

    std::vector<Shown> shown;
};

class StartUpTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so the forms a test leaves open are unloaded while
    // the runtime, the messages and the directory still exist.
    ~StartUpTest() override { testing::UnloadAll(runtime.Forms()); }

    // Looked up afresh on each call instead of being kept in a member: the window does not exist
    // until the splash is done, so callers must expect nullptr before that.
    static QWidget* MainWindow() { return TopLevelWindow(QStringLiteral("Form2")); }

    // Gives -1 when the list view is missing, so that this cannot pass for an empty list, which
    // gives 0. The main window must exist, as its pointer is not checked.
    static int Rows()
    {
        auto* list = MainWindow()->findChild<QTreeView*>(QStringLiteral("ListView"));
        return list != nullptr ? list->model()->rowCount() : -1;
    }

    // Starts the program with a short splash and waits until its main window is visible,
    // which must take no less than the splash's interval.
    ::testing::AssertionResult StartAndWaitForMainWindow()
    {
        // Made before the start, so that its clock is already running when the splash's interval
        // begins; made later, it could measure less than 10 ms for a correct start.
        testing::WindowWatch watch;
        StartProgram(runtime, kShortSplashMs);
        // qWaitFor keeps handling events, without which the splash could not time out. 10000 ms is
        // only the limit for giving up; the wait ends soon after the window is visible.
        if (!QTest::qWaitFor([] { return MainWindow() != nullptr && MainWindow()->isVisible(); },
                             10000))
        {
            return ::testing::AssertionFailure() << "the main window never appeared";
        }
        const qint64 shownMs = watch.FirstShownMs(QStringLiteral("Form2"));
        // Also catches a show that was never recorded: -1 is less than 10.
        if (shownMs < kShortSplashMs)
        {
            return ::testing::AssertionFailure()
                   << "the main window appeared after " << shownMs << " ms";
        }
        return ::testing::AssertionSuccess();
    }

    // The order of these three matters: the runtime is built from the directory's path and the
    // messages, so both are declared before it and destroyed after it.
    testing::TempDir dir;
    WatchingMessages messages;
    FormRuntime runtime{dir.Path(), messages};
};

TEST_F(StartUpTest, ShowsTheSplashAloneThenTheFilledMainWindowNoSoonerThanItsInterval)
{
    testing::WriteSmallList(dir);
    testing::WindowWatch watch;

    // Good only until the wait below: the splash unloads itself during it, so the pointer must not
    // be used after that.
    FrmSplash* splash = StartProgram(runtime);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("frmSplash")});
    EXPECT_EQ(MainWindow(), nullptr) << "nothing but the splash at start";

    ASSERT_TRUE(QTest::qWaitFor([] { return MainWindow() != nullptr && MainWindow()->isVisible(); },
                                10000));
    EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form2")});
    // Not -1, so the watch did see the splash; without this an empty overlap list would prove
    // little.
    EXPECT_GE(watch.FirstShownMs(QStringLiteral("frmSplash")), 0);
    EXPECT_GE(watch.FirstShownMs(QStringLiteral("Form2")), kSplashIntervalMs);
    EXPECT_TRUE(watch.Overlaps().empty()) << "splash and main window were visible together";
    EXPECT_EQ(Rows(), testing::kSmallListRows);
    EXPECT_EQ(MainWindow()->windowTitle(), "Vantor compatibility List Version 3.2");
    EXPECT_FALSE(MainWindow()->windowIcon().isNull()) << "the icon is compiled into the program";
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(runtime.Forms().Count(), 1) << "the splash has unloaded itself";
}

TEST_F(StartUpTest, FirstRunOpensTheMainWindowEmpty)
{
    testing::WriteSmallList(dir, "1");
    ASSERT_TRUE(StartAndWaitForMainWindow());
    // 0 and not -1: the list view is there but holds no rows, and unlike with a missing list file
    // no message is shown.
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StartUpTest, AMissingListFileIsReportedOnceWhileNoWindowIsVisible)
{
    testing::WriteSmallList(dir);
    std::filesystem::remove(dir.Path() / "romdb.dat");
    ASSERT_TRUE(StartAndWaitForMainWindow());

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kListFileErrorMessage);
    EXPECT_TRUE(messages.shown[0].visibleWindows.isEmpty())
        << "visible: " << messages.shown[0].visibleWindows.join(", ").toStdString();
    EXPECT_EQ(Rows(), 0);
}

// A list made for a system whose file names ignore letter case, as a new user unpacks it:
// every reader of the three files finds them, also after they are renamed while it runs.
TEST_F(StartUpTest, DataFilesNamedInAnotherLetterCaseAreReadEverywhere)
{
    testing::WriteSmallList(dir);
    const auto rename = [this](const char* from, const char* to)
    { std::filesystem::rename(dir.Path() / from, dir.Path() / to); };
    rename("romdb.dat", "ROMDB.DAT");
    rename("rominfo.dat", "RomInfo.dat");
    rename("vantorcl.ini", "VantorCL.ini");
    ASSERT_TRUE(StartAndWaitForMainWindow());
    QWidget* main = MainWindow();

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(main->windowTitle(), "Vantor compatibility List Version 3.2");
    ASSERT_EQ(Rows(), testing::kSmallListRows);
    const QAbstractItemModel* model =
        main->findChild<QTreeView*>(QStringLiteral("ListView"))->model();
    // Each file shows in its own place: the name comes from the list file, PLY from the info file
    // and the version in the title from the settings file.
    EXPECT_EQ(model->index(0, 0).data().toString(), "Big Race 64 (U)");
    EXPECT_EQ(model->index(0, 1).data().toString(), "PLY");

    const auto hint = [main]
    {
        // The move is sent to the list itself: on an X server QTest would move the pointer
        // instead, and its event could come after the label is read.
        QWidget* rows = main->findChild<QTreeView*>(QStringLiteral("ListView"))->viewport();
        const QPointF at(40, 10);
        QMouseEvent move(QEvent::MouseMove, at, rows->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(rows, &move);
        return main->findChild<QLabel*>(QStringLiteral("panel1"))->text().toStdString();
    };
    const auto aboutLine = [main]
    {
        QString line;
        // Queued before the trigger because trigger() does not return while the about box is open:
        // the timer fires in the box's own event loop, reads the label and closes the box, which
        // lets trigger() return. If no box opens, the line stays empty and the comparison fails.
        QTimer::singleShot(0,
                           [&line]
                           {
                               if (QWidget* about = QApplication::activeModalWidget())
                               {
                                   line =
                                       about->findChild<QLabel*>(QStringLiteral("Label1"))->text();
                                   about->close();
                               }
                           });
        main->findChild<QAction*>(QStringLiteral("MnuAboutCL"))->trigger();
        return line.toStdString();
    };
    EXPECT_EQ(hint(), "Rom Database List version 3.2");
    EXPECT_EQ(aboutLine(), "Vantor Compatibility List version 3.2");

    // Renamed and rewritten while the program runs: the next read finds the new name.
    std::filesystem::remove(dir.Path() / "VantorCL.ini");
    // The old file is removed first, so that where letter case counts there are not two settings
    // files to choose from. Both texts must then go from 3.2 to 3.3 without a restart, so neither
    // may keep a version read earlier.
    dir.Write("vantorcl.INI", "[SETTINGS]\r\nclversion=3.3\r\n");
    EXPECT_EQ(hint(), "Rom Database List version 3.3");
    EXPECT_EQ(aboutLine(), "Vantor Compatibility List version 3.3");
    rename("ROMDB.DAT", "RomDB.dat");
    main->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(Rows(), testing::kSmallListRows);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StartUpTest, TheHelpMenuOpensTheLegendAndTheAboutBoxOwnedByTheMainWindow)
{
    testing::WriteSmallList(dir);
    ASSERT_TRUE(StartAndWaitForMainWindow());
    QWidget* main = MainWindow();

    struct Case
    {
        const char* item;
        const char* window;
    };
    const Case cases[] = {{"mnuaboutpl", "Form3"}, {"MnuAboutCL", "frmAbout"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        auto* item = main->findChild<QAction*>(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        QString opened;
        bool owned = false;
        QTimer::singleShot(0,
                           [&]
                           {
                               if (QWidget* modal = QApplication::activeModalWidget())
                               {
                                   opened = modal->objectName();
                                   owned = modal->parentWidget() == main;
                                   modal->close();
                               }
                           });
        item->trigger();
        EXPECT_EQ(opened, c.window);
        EXPECT_TRUE(owned);
        // Only the main window is left. Checked inside the loop, so a form that stays loaded is
        // noticed in the case that opened it.
        EXPECT_EQ(runtime.Forms().Count(), 1) << "closed and unloaded";
    }
}

TEST_F(StartUpTest, ClosingTheMainWindowEndsTheEventLoopWithExitCodeZero)
{
    testing::WriteSmallList(dir);
    StartProgram(runtime, kShortSplashMs);
    QTimer close;
    // Polls every millisecond because the main window appears only after the splash, inside the
    // event loop started below. Ticks before that find no visible window and do nothing, and so do
    // ticks after the close.
    QObject::connect(&close, &QTimer::timeout,
                     []
                     {
                         if (MainWindow() != nullptr && MainWindow()->isVisible())
                         {
                             MainWindow()->close();
                         }
                     });
    close.start(1);
    EXPECT_EQ(testing::ExecUntilProgramEnds(), 0);
    testing::DeleteUnloaded();
    EXPECT_EQ(runtime.Forms().Count(), 0);
    EXPECT_TRUE(VisibleWindows().isEmpty());
}

} // namespace
} // namespace vantorcl
