// Where the windows stand on a real screen with a window manager's frame around them, and
// what the window manager offers on them.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "list/message_presenter.h"
#include "tests/desktop/x_desktop.h"
#include "tests/ui/main/form2_fixture.h"
#include "ui/runtime/qt_message_presenter.h"
#include "ui/windows/form3.h"
#include "ui/windows/frm_about.h"

namespace vantorcl
{
namespace
{

using testing::FrameOnScreen;

class PlacementTest : public testing::Form2Test
{
protected:
    static QPoint ScreenCentre()
    {
        return QGuiApplication::primaryScreen()->availableGeometry().center();
    }

    // The modal windows of the program: the two Help windows, opened over the main window
    // as its menu opens them, and a message box.
    std::vector<std::function<void()>> ModalOpenings()
    {
        return {[this] { ShowAboutBox(*runtime, form.data()); },
                [this] { ShowPlayabilityLegend(*runtime, form.data()); },
                [] { QtMessagePresenter().ShowMessage(kEmptyKeywordMessage); }};
    }

    // Opens a modal window with `open`, runs `check` on it once it is framed, then closes
    // it.
    template <typename Check> void WithModal(const std::function<void()>& open, Check check)
    {
        bool checked = false;
        QTimer::singleShot(0,
                           [&]
                           {
                               QWidget* modal = QApplication::activeModalWidget();
                               ASSERT_NE(modal, nullptr);
                               ASSERT_TRUE(testing::WaitUntilFramed(*modal));
                               check(*modal);
                               checked = true;
                               modal->close();
                           });
        open();
        EXPECT_TRUE(checked);
    }
    // Moves the framed main window away from the middle of the screen, so that "centred on
    // the screen" and "centred over the main window" give different places.
    void MoveMainWindowAside()
    {
        const QRect before = FrameOnScreen(*form);
        form->move(40, 30);
        ASSERT_TRUE(QTest::qWaitFor([&] { return FrameOnScreen(*form) != before; }, 10000));
        testing::Settle(*form);
        ASSERT_NE(FrameOnScreen(*form).center(), ScreenCentre());
    }
};

// The frame of `window`, just framed, has its centre within 2 pixels of `centre`, and stays
// where it first appeared.
void ExpectFrameCentredOn(const QWidget& window, QPoint centre)
{
    const QRect first = FrameOnScreen(window);
    const QPoint off = first.center() - centre;
    EXPECT_LE(std::abs(off.x()), 2) << "frame at " << first.x() << "," << first.y();
    EXPECT_LE(std::abs(off.y()), 2) << "frame at " << first.x() << "," << first.y();
    testing::Settle(window);
    EXPECT_EQ(FrameOnScreen(window), first) << "the window moved after it appeared";
}

TEST_F(PlacementTest, TheMainWindowsFrameIsCentredOnTheScreenFromItsFirstAppearance)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    ExpectFrameCentredOn(*form, ScreenCentre());
}

TEST_F(PlacementTest, TheAboutBoxsFrameIsCentredOnTheScreen)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    MoveMainWindowAside();
    WithModal([this] { ShowAboutBox(*runtime, form.data()); },
              [&](QWidget& box) { ExpectFrameCentredOn(box, ScreenCentre()); });
}

TEST_F(PlacementTest, TheLegendsFrameIsCentredOverTheMainWindowsFrame)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    MoveMainWindowAside();
    const QRect owner = FrameOnScreen(*form);
    WithModal([this] { ShowPlayabilityLegend(*runtime, form.data()); },
              [&](QWidget& legend) { ExpectFrameCentredOn(legend, owner.center()); });
}

TEST_F(PlacementTest, AMinimiseAskedOnAModalWindowLeavesAWindowOnScreen)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    for (const auto& open : ModalOpenings())
    {
        WithModal(
            open,
            [&](QWidget& window)
            {
                SCOPED_TRACE(window.objectName().toStdString());
                testing::RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"),
                                                             QString::number(window.winId())});
                testing::Settle(window);
                EXPECT_TRUE(testing::ViewableOnScreen(window) || testing::ViewableOnScreen(*form));
            });
    }
}

TEST_F(PlacementTest, FixedWindowsOfferNeitherMinimiseNorMaximise)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    for (const auto& open : ModalOpenings())
    {
        WithModal(open,
                  [&](QWidget& window)
                  {
                      SCOPED_TRACE(window.objectName().toStdString());
                      const QStringList actions = testing::AllowedActions(window);
                      EXPECT_TRUE(actions.contains(QStringLiteral("CLOSE")))
                          << actions.join(' ').toStdString();
                      EXPECT_FALSE(actions.contains(QStringLiteral("MINIMIZE")))
                          << actions.join(' ').toStdString();
                      EXPECT_FALSE(actions.contains(QStringLiteral("MAXIMIZE_HORZ")));
                      EXPECT_FALSE(actions.contains(QStringLiteral("MAXIMIZE_VERT")));
                  });
    }
}

} // namespace
} // namespace vantorcl
