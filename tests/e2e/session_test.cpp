// The program in whatever session it is started in, as a user goes through it: every window
// is shown by the display server with its texts and closes, and File, Exit ends the program
// with status 0. Run on a Wayland compositor, natively and through XWayland, where the
// compositor, not the program, places the windows.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>

#include "app/startup.h"
#include "list/message_presenter.h"
#include "tests/e2e/program_dir.h"
#include "tests/e2e/program_end.h"
#include "tests/e2e/window_watch.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/support/unload_forms.h"
#include "ui/runtime/form_runtime.h"
#include "ui/runtime/qt_message_presenter.h"

namespace vantorcl
{
namespace
{

using testing::TopLevelWindow;

QWidget* MainWindow()
{
    return TopLevelWindow(QStringLiteral("Form2"));
}

// Every text the labels of `window` show, one after the other.
QString LabelTexts(const QWidget& window)
{
    QString texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
    {
        texts += label->text() + QLatin1Char('\n');
    }
    return texts;
}

// Runs `open`, which shows a modal window and returns once it is closed; in between checks
// that the display server shows the window with `text` among its labels, then closes it as
// its close button would.
void ExpectShownAndClosed(const std::function<void()>& open, const QString& name,
                          const QString& text)
{
    bool shown = false;
    QTimer::singleShot(0,
                       [&]
                       {
                           QWidget* modal = QApplication::activeModalWidget();
                           ASSERT_NE(modal, nullptr);
                           EXPECT_EQ(modal->objectName(), name);
                           ASSERT_TRUE(QTest::qWaitForWindowExposed(modal->windowHandle()));
                           EXPECT_TRUE(LabelTexts(*modal).contains(text))
                               << LabelTexts(*modal).toStdString();
                           shown = true;
                           modal->close();
                       });
    open();
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(SessionTest, EveryWindowIsShownAndClosesAndFileExitEndsWithStatusZero)
{
    // The platform the session asked for, not a fallback.
    EXPECT_EQ(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM"));
    testing::TempDir dir;
    testing::WriteSmallList(dir);
    QtMessagePresenter messages;
    FormRuntime runtime{dir.Path(), messages};
    // File, Exit hides the windows and ends the loop but unloads nothing.
    const testing::UnloadAtEnd unload(runtime.Forms());
    testing::WindowWatch watch;
    StartProgram(runtime, 100);
    ASSERT_TRUE(QTest::qWaitFor([] { return MainWindow() != nullptr && MainWindow()->isVisible(); },
                                10000));
    EXPECT_GE(watch.FirstShownMs(QStringLiteral("frmSplash")), 0) << "the splash was never shown";
    QWidget* main = MainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->windowHandle()));

    const auto item = [main](const char* name)
    { return main->findChild<QAction*>(QString::fromLatin1(name)); };
    ExpectShownAndClosed([&] { item("mnuaboutpl")->trigger(); }, QStringLiteral("Form3"),
                         QStringLiteral("5=Works"));
    ExpectShownAndClosed([&] { item("MnuAboutCL")->trigger(); }, QStringLiteral("frmAbout"),
                         QStringLiteral("Version "));
    // OK with an empty search box.
    ExpectShownAndClosed(
        [&] { main->findChild<QPushButton*>(QStringLiteral("Command2"))->click(); }, QString(),
        QString::fromLatin1(kEmptyKeywordMessage.data(),
                            static_cast<qsizetype>(kEmptyKeywordMessage.size())));

    QTimer::singleShot(0, [&] { item("mnuexitprogram")->trigger(); });
    EXPECT_EQ(testing::ExecUntilProgramEnds(), 0);
}

} // namespace
} // namespace vantorcl
