// The status bar's panels in a main window that the user made narrow, on a real screen with
// a window manager: they keep their minimum widths and their order, never overlap, and are
// cut off at the window's edge.
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/desktop/x_desktop.h"
#include "tests/ui/main/form2_fixture.h"
#include "ui/runtime/twips.h"

namespace vantorcl
{
namespace
{

using StatusBarTest = testing::Form2Test;

// Where `widget` stands in `window`.
QRect PlaceIn(const QWidget& widget, const QWidget& window)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

TEST_F(StatusBarTest, PanelsKeepTheirWidthsAndOrderAndAreCutAtTheWindowsEdge)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    form->List().SetPanelText(1, "Rom Database List version 2.07");
    form->List().SetPanelText(2, "Rom Name");
    const auto* panel1 = form->findChild<QLabel*>(QStringLiteral("panel1"));
    const auto* panel2 = form->findChild<QLabel*>(QStringLiteral("panel2"));
    ASSERT_NE(panel1, nullptr);
    ASSERT_NE(panel2, nullptr);

    struct Case
    {
        const char* name;
        QSize size;
    };
    const Case cases[] = {
        {"as designed", form->size()},
        {"360 wide: panel 2 is cut", QSize(360, form->height())},
        {"200 x 100: panel 1 is cut", QSize(200, 100)},
        {"wide again", QSize(900, 400)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Sized as a user would size it: through the window manager.
        testing::RunTool(QStringLiteral("xdotool"),
                         {QStringLiteral("windowsize"), QString::number(form->winId()),
                          QString::number(c.size.width()), QString::number(c.size.height())});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return form->size() == c.size; }, testing::kDesktopDeadlineMs))
            << form->width() << " x " << form->height();
        testing::Settle(*form);

        const QRect first = PlaceIn(*panel1, *form);
        const QRect second = PlaceIn(*panel2, *form);
        EXPECT_TRUE(panel1->isVisible() && panel2->isVisible());
        EXPECT_EQ(first.width(), TwipsToPixels(4000));
        EXPECT_EQ(second.width(), TwipsToPixels(2000));
        EXPECT_LT(first.right(), second.left()) << "panel 2 overlaps or precedes panel 1";
        // Both stand on the bar's line, as high as the bar.
        const QRect bar = PlaceIn(*form->statusBar(), *form);
        EXPECT_EQ(first.top(), second.top());
        EXPECT_GE(first.top(), bar.top());
        EXPECT_LE(first.bottom(), bar.bottom());

        // What is seen of each panel lies inside the window, its left part first.
        for (const QLabel* panel : {panel1, panel2})
        {
            SCOPED_TRACE(panel->objectName().toStdString());
            const QRect seen = panel->visibleRegion().boundingRect();
            if (seen.isEmpty())
            {
                EXPECT_GE(PlaceIn(*panel, *form).left(), form->width() - 20)
                    << "hidden although inside the window";
                continue;
            }
            EXPECT_EQ(seen.left(), 0);
            EXPECT_LE(PlaceIn(*panel, *form).left() + seen.right(), form->width() - 1);
        }
    }
}

} // namespace
} // namespace vantorcl
