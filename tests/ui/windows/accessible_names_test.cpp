// The secondary windows as assistive technologies see them: every control has a name.
#include <QAccessible>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/ui/support/unnamed_controls.h"
#include "tests/ui/windows/window_test_support.h"
#include "ui/windows/form3.h"
#include "ui/windows/frm_about.h"
#include "ui/windows/frm_splash.h"

namespace vantorcl::testing
{
namespace
{

using AccessibleNamesTest = WindowTest;

TEST_F(AccessibleNamesTest, EveryControlOfEveryWindowIsNamed)
{
    WriteListVersion("1.54");
    QWidget owner;
    auto* about = new FrmAbout(runtime, &owner);
    auto* legend = new Form3(runtime, &owner);
    auto* splash = new FrmSplash(
        runtime, [] {}, 60'000);
    for (QWidget* window : {static_cast<QWidget*>(about), static_cast<QWidget*>(legend),
                            static_cast<QWidget*>(splash)})
    {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        EXPECT_EQ(UnnamedControls(*window).join("; ").toStdString(), "");
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(splash)->text(QAccessible::Name), "VantorCL");
}

} // namespace
} // namespace vantorcl::testing
