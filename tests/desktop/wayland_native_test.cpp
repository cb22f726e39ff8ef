// The boxes natively on Wayland, under a real compositor (tests/desktop/with-wayland.sh,
// QT_QPA_PLATFORM=wayland): what a program can learn there is which window the compositor
// made active (it gives that window the keyboard) and what the compositor reports of its
// windows, where it reports anything (kwin's scripting, VANTORCL_COMPOSITOR=kwin).
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

#include "list/message_presenter.h"
#include "tests/desktop/kwin_script.h"
#include "tests/desktop/x_desktop.h"
#include "tests/ui/main/form2_fixture.h"
#include "ui/runtime/qt_message_presenter.h"
#include "ui/windows/form3.h"
#include "ui/windows/frm_about.h"

namespace vantorcl
{
namespace
{

// The compositor reaches each state within seconds on a loaded machine: only a fault reaches
// this.
constexpr int kStateMs = testing::kDesktopDeadlineMs;

struct ModalWindow
{
    const char* name;
    std::function<void(FormRuntime&, QWidget&)> open;
};

const std::vector<ModalWindow>& ModalWindows()
{
    static const std::vector<ModalWindow> windows = {
        {"About box", [](FormRuntime& runtime, QWidget& owner) { ShowAboutBox(runtime, &owner); }},
        {"legend",
         [](FormRuntime& runtime, QWidget& owner) { ShowPlayabilityLegend(runtime, &owner); }},
        {"message box",
         [](FormRuntime&, QWidget&) { QtMessagePresenter().ShowMessage(kEmptyKeywordMessage); }},
    };
    return windows;
}

bool WaitUntilActive(const QWidget& window)
{
    return QTest::qWaitFor(
        [&]
        {
            return window.windowHandle() != nullptr && window.windowHandle()->isActive() &&
                   window.windowHandle()->isExposed();
        },
        kStateMs);
}

class WaylandNativeTest : public testing::Form2Test
{
protected:
    void OpenActive()
    {
        ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
        Open();
        ASSERT_TRUE(WaitUntilActive(*form));
    }

    // Opens `window` over the main window, runs `check` on it once the compositor made it
    // active, then closes it if it is still open.
    template <typename Check> void WithModal(const ModalWindow& window, Check check)
    {
        ASSERT_TRUE(WaitUntilActive(*form));
        bool checked = false;
        QTimer::singleShot(0,
                           [&]
                           {
                               QPointer<QWidget> modal = QApplication::activeModalWidget();
                               ASSERT_NE(modal, nullptr);
                               ASSERT_TRUE(WaitUntilActive(*modal));
                               check(*modal);
                               checked = true;
                               if (modal != nullptr && modal->isVisible())
                               {
                                   modal->close();
                               }
                           });
        window.open(*runtime, *form);
        EXPECT_TRUE(checked);
    }
};

TEST_F(WaylandNativeTest, EveryModalWindowLiesOnTheMainWindowForTheCompositor)
{
    OpenActive();
    for (const ModalWindow& modal : ModalWindows())
    {
        SCOPED_TRACE(modal.name);
        WithModal(modal, [&](QWidget& window)
                  { EXPECT_EQ(window.windowHandle()->transientParent(), form->windowHandle()); });
    }
}

// The windows of this process as kwin knows them, the main one and the box (transient).
const QString kFindWindows = QStringLiteral("let main = null, box = null;\n"
                                            "for (const c of workspace.clientList()) {\n"
                                            "  if (c.pid !== ownPid) continue;\n"
                                            "  if (c.transient) box = c; else main = c;\n"
                                            "}\n");

// What kwin tells of each box natively, and its close request (its title bar's button and
// Alt+F4 send it). kwin draws the title bars there; it offers maximise on no window of a fixed
// size, and puts a box over its parent.
TEST_F(WaylandNativeTest, UnderKWinEveryBoxIsOfferedNoMaximiseAndClosesOnItsCloseRequest)
{
    if (!testing::UnderKWin())
    {
        GTEST_SKIP() << "kwin's scripting reports and acts";
    }
    OpenActive();
    for (const ModalWindow& modal : ModalWindows())
    {
        SCOPED_TRACE(modal.name);
        WithModal(modal,
                  [&](QWidget& window)
                  {
                      QPointer<QWidget> shown = &window;
                      const QString ask =
                          kFindWindows +
                          QStringLiteral("report(box.maximizable);\n"
                                         "report(box.transientFor === main);\n"
                                         "report(box.minimizable);\n"
                                         "report(workspace.activeClient === box);\n"
                                         "const g = box.frameGeometry, a = workspace.clientArea("
                                         "KWin.MaximizeArea, box);\n"
                                         "report((g.x + g.width / 2 - (a.x + a.width / 2)) + ',' + "
                                         "(g.y + g.height / 2 - (a.y + a.height / 2)));\n");
                      // kwin lists a window a little after it gave it the keyboard.
                      QStringList told;
                      EXPECT_TRUE(QTest::qWaitFor(
                          [&]
                          {
                              told = testing::RunKWinScript(ask);
                              return told.size() == 5;
                          },
                          kStateMs))
                          << told.join(QLatin1Char(' ')).toStdString();
                      ASSERT_EQ(told.size(), 5);
                      EXPECT_EQ(told[0], QLatin1String("false")) << "maximise offered";
                      EXPECT_EQ(told[1], QLatin1String("true")) << "over no main window";
                      EXPECT_EQ(told[3], QLatin1String("true")) << "not the active window";
                      std::cout << "[measured] kwin_wayland | " << modal.name
                                << " | minimise offered " << told[2].toStdString()
                                << ", centre offset " << told[4].toStdString() << std::endl;
                      testing::RunKWinScript(kFindWindows + QStringLiteral("box.closeWindow();"));
                      EXPECT_TRUE(QTest::qWaitFor(
                          [&] { return shown == nullptr || !shown->isVisible(); }, kStateMs))
                          << "the close request closed nothing";
                  });
    }
    EXPECT_TRUE(form->isVisible());
}

} // namespace
} // namespace vantorcl
