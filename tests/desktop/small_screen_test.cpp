// The main window on a screen too small for its designed size, as a 1280 x 800 screen is at
// 200 %: the window fits the screen and every control is on it. Runs on such desktops only.
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>
#include <gtest/gtest.h>
#include <iostream>

#include "tests/desktop/x_desktop.h"
#include "tests/ui/main/form2_fixture.h"

namespace vantorcl
{
namespace
{

class SmallScreenTest : public testing::Form2Test
{
};

TEST_F(SmallScreenTest, EveryControlOfTheMainWindowIsOnTheScreen)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    testing::Settle(*form);
    const QRect workArea = testing::WorkAreaOnScreen();
    const QRect window = testing::FrameOnScreen(*form);
    std::cout << "[measured] " << testing::WindowManagerName().toStdString() << " | main window "
              << window.width() << "x" << window.height() << " at " << window.x() << ","
              << window.y() << " on a work area of " << workArea.width() << "x" << workArea.height()
              << std::endl;
    EXPECT_TRUE(workArea.contains(window)) << "the window's frame leaves the screen";

    const QRect inside = testing::ControlOnScreen(*form->centralWidget());
    for (const char* name : {"ListView", "Label1", "searchtext", "Command2", "Command1"})
    {
        SCOPED_TRACE(name);
        const auto* control = form->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr);
        const QRect shown = testing::ControlOnScreen(*control);
        EXPECT_TRUE(inside.contains(shown))
            << "at " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
            << shown.height() << ", the window's inside ends at " << inside.right() << ","
            << inside.bottom();
        EXPECT_TRUE(workArea.contains(shown));
    }
    for (const QWidget* bar : {static_cast<const QWidget*>(form->menuBar()),
                               static_cast<const QWidget*>(form->statusBar())})
    {
        EXPECT_TRUE(workArea.contains(testing::ControlOnScreen(*bar)));
    }
}

} // namespace
} // namespace vantorcl
