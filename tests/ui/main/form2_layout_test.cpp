// The main window's layout at the design size, its menus and focus order, and the
// relayout driven by real resizes of the window.
#include <cstdlib>

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

#include "list/list_model.h"
#include "tests/ui/main/form2_fixture.h"
#include "ui/runtime/twips.h"

namespace vantorcl::testing
{
namespace
{

// A place in twips as it lands on the pixel grid.
QRect Pixels(float left, float top, float width, float height)
{
    // Position and size are converted separately, so the right edge is the sum of two converted
    // values and can differ by a pixel from converting left + width.
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

using LayoutTest = Form2Test;

TEST_F(LayoutTest, PlacesEveryControlAtTheDesignSize)
{
    Open();
    const QWidget* inside = form->centralWidget();
    const QStatusBar* bar = form->statusBar();
    EXPECT_EQ(inside->width(), TwipsToPixels(11100));
    // The design height covers the area above the status bar and the bar together, so neither
    // height alone equals 4425 twips.
    EXPECT_EQ(inside->height() + bar->height(), TwipsToPixels(4425));

    struct Case
    {
        const char* name;
        QRect place;
    };
    // The first relayout has run: the bottom row stands at 3830 and the list is 3750 high.
    const Case cases[] = {
        {"ListView", Pixels(0, 0, 11055, 3750)},       {"Command1", Pixels(9960, 3830, 855, 255)},
        {"searchtext", Pixels(1320, 3830, 1935, 285)}, {"Label1", Pixels(120, 3880, 1095, 255)},
        {"Command2", Pixels(3480, 3830, 975, 255)},
    };
    // The places follow from the inside size of 11100 by 4425 twips: the buttons stand at 4425 -
    // 595 = 3830, the label at 4425 - 545 = 3880, and the list is 11100 - 45 = 11055 wide and 4425
    // - 675 = 3750 high.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Widget(c.name).geometry(), c.place);
        // geometry() is relative to the parent, so the places can be compared only if all the
        // controls share this one.
        EXPECT_EQ(Widget(c.name).parentWidget(), inside);
    }
    EXPECT_EQ(bar->objectName(), "StatusBar1");
    EXPECT_EQ(bar->geometry().top(), inside->geometry().bottom() + 1);
    EXPECT_EQ(bar->height(), TwipsToPixels(255));
    EXPECT_EQ(bar->width(), form->width());

    // The first show centres the window on its screen.
    const QPoint offCentre =
        form->frameGeometry().center() - form->screen()->availableGeometry().center();
    // Halving odd sizes and placing the frame can each cost a pixel, hence the small tolerance.
    EXPECT_LE(std::abs(offCentre.x()), 2);
    EXPECT_LE(std::abs(offCentre.y()), 2);
}

TEST_F(LayoutTest, ShowsTheColumnsAndPanelsAsDesigned)
{
    Open();
    const QHeaderView* header = ListView().header();
    // Column 5 comes to 4880 twips, which is not the room left over. The first four add up to
    // 7651, so the columns together are wider than the list's 11055 and it can scroll sideways.
    const float widths[] = {3481, 1570, 1300, 1300, 11190 - 6310};
    const char* headers[] = {"RomName", "MicroCode", "Playability Level", "Relative Speed",
                             "Comment"};
    ASSERT_EQ(header->count(), 5);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(headers[i]);
        // 3481 is not a multiple of the 15 twips in a pixel, so the width on screen can't be
        // exactly that. This is why the list's report is compared below with the converted pixels
        // and not with the design value.
        EXPECT_EQ(header->sectionSize(i), TwipsToPixels(widths[i]));
        EXPECT_EQ(ListView().model()->headerData(i, Qt::Horizontal).toString(), headers[i]);
        // What the list reports is the width on screen.
        EXPECT_EQ(form->List().ColumnWidth(static_cast<std::int16_t>(i + 1)),
                  PixelsToTwips(header->sectionSize(i)));
    }

    const float panelWidths[] = {4000, 2000};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i + 1);
        auto* panel = Widget("StatusBar1").findChild<QLabel*>(QStringLiteral("panel%1").arg(i + 1));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        // The minimum keeps a panel from being squeezed, and the actual width shows that it isn't
        // stretched to fill the bar either.
        EXPECT_EQ(panel->minimumWidth(), TwipsToPixels(panelWidths[i]));
        EXPECT_EQ(panel->width(), TwipsToPixels(panelWidths[i]));
        // The fixture leaves the pointer outside the window, so no hint has been written yet.
        EXPECT_TRUE(panel->text().isEmpty());
    }
}

TEST_F(LayoutTest, CaptionsFontsAndTheListViewsOwnSettings)
{
    Open();
    EXPECT_EQ(form->objectName(), "Form2");
    EXPECT_EQ(form->windowTitle(), "Vantor compatibility List Version 2.07");
    EXPECT_EQ(Button("Command1").text(), "Show All");
    EXPECT_EQ(Button("Command2").text(), "OK");
    EXPECT_TRUE(SearchText().text().isEmpty());
    // The cast is unchecked and relies on Label1 being a QLabel.
    auto& label = static_cast<QLabel&>(Widget("Label1"));
    EXPECT_EQ(label.text(), "Search:");
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.font().pointSize(), 9);

    QTreeView& list = ListView();
    EXPECT_FALSE(list.rootIsDecorated());
    EXPECT_TRUE(list.uniformRowHeights());
    // The window sorts on header clicks itself. With the view's own sorting switched on, a click
    // would also sort through the view.
    EXPECT_FALSE(list.isSortingEnabled());
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    // Without tracking, a widget gets move events only while a button is held, and the hints would
    // not follow a free pointer.
    EXPECT_TRUE(list.hasMouseTracking());
    EXPECT_FALSE(list.header()->isSortIndicatorShown());
}

TEST_F(LayoutTest, MenusHaveTheirTextsAndNoAccessOrShortcutKeys)
{
    Open();
    struct Case
    {
        const char* menu;
        const char* menuText;
        const char* item;
        const char* itemText;
    };
    const Case cases[] = {
        {"mnufile", "File", "mnuexitprogram", "Exit"},
        {"mnuhelp", "Help", "mnuaboutpl", "About Playability Level"},
        {"mnuhelp", "Help", "MnuAboutCL", "About VantorCL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        auto* menu = form->findChild<QMenu*>(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), c.menuText);
        // An ampersand in the title would make a letter an Alt key. The mnemonic is empty only
        // when there is none.
        EXPECT_TRUE(QKeySequence::mnemonic(menu->title()).isEmpty());
        auto* item = form->findChild<QAction*>(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), c.itemText);
        // Finding the item by name doesn't tell where it hangs, so its place in this menu is
        // checked separately.
        EXPECT_TRUE(menu->actions().contains(item));
        EXPECT_TRUE(item->shortcut().isEmpty());
        EXPECT_TRUE(QKeySequence::mnemonic(item->text()).isEmpty());
    }
    const auto menus = form->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "File");
    EXPECT_EQ(menus[1]->text(), "Help");
}

TEST_F(LayoutTest, FocusStartsInTheListAndTabFollowsTheDesignedOrder)
{
    Open();
    EXPECT_EQ(form->focusWidget(), &ListView());
    // The ring starts from the list, which has the focus at the opening, and the fourth Tab has to
    // come back to it.
    const char* order[] = {"Command1", "searchtext", "Command2", "ListView"};
    for (const char* next : order)
    {
        SCOPED_TRACE(next);
        // The key goes to the widget that has the focus at that moment, which is a different one
        // on each turn.
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(form->focusWidget(), &Widget(next));
    }
    EXPECT_EQ(Widget("Label1").focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Widget("StatusBar1").focusPolicy(), Qt::NoFocus);
}

TEST_F(LayoutTest, RelayoutFollowsEveryResize)
{
    Open();
    struct Case
    {
        const char* name;
        float insideWidth; // twips, multiples of 15 so the outer size is exact
        float insideHeight;
        float buttonTop;
        float labelTop;
        float listWidth;
        float listHeight;
        float column5; // as shown; a negative width shows as 0
    };
    // Run in order: each case starts from the one before.
    const Case cases[] = {
        {"design size", 11100, 4425, 3830, 3880, 11055, 3750, 4880},
        {"lower than the list: tops move, the height fails, column 5 is kept", 11100, 600, 5, 55,
         11055, 3750, 4880},
        {"restored", 11100, 4425, 3830, 3880, 11055, 3750, 4880},
        {"narrower than column 5's start: column 5 shows empty", 6000, 4425, 3830, 3880, 5955, 3750,
         0},
        {"larger", 12000, 4995, 4400, 4450, 11955, 4320, 5780},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The size is that of the inside area with the status bar, without the frame and the menu
        // bar. The two assertions below stop the case if the window did not take that size, as the
        // places would then mean nothing.
        form->ResizeInside(c.insideWidth, c.insideHeight);
        QCoreApplication::processEvents();
        ASSERT_EQ(form->centralWidget()->width(), TwipsToPixels(c.insideWidth));
        ASSERT_EQ(form->centralWidget()->height() + form->statusBar()->height(),
                  TwipsToPixels(c.insideHeight));
        for (const char* button : {"Command1", "searchtext", "Command2"})
        {
            SCOPED_TRACE(button);
            // The tops follow from the inside height less 595 twips: 4995 gives 4400, and 600
            // gives 5.
            EXPECT_EQ(Widget(button).y(), TwipsToPixels(c.buttonTop));
        }
        EXPECT_EQ(Widget("Label1").y(), TwipsToPixels(c.labelTop));
        // Left edges and the other sizes never move.
        EXPECT_EQ(Widget("Command1").geometry(), Pixels(9960, c.buttonTop, 855, 255));
        EXPECT_EQ(ListView().pos(), QPoint(0, 0));
        EXPECT_EQ(ListView().width(), TwipsToPixels(c.listWidth));
        // The height is the inside height less 675, so 4995 gives 4320. At 600 the result would be
        // -75, and the list keeps the 3750 it had.
        EXPECT_EQ(ListView().height(), TwipsToPixels(c.listHeight));
        // Column 5 takes the inside width + 90 - 6310. A width of 12000 gives 5780, while 6000
        // gives -220, which shows as 0.
        EXPECT_EQ(ListView().header()->sectionSize(4), TwipsToPixels(c.column5));
        EXPECT_EQ(ListView().header()->sectionSize(0), TwipsToPixels(3481));
    }
}

TEST_F(LayoutTest, AfterAColumnIsDraggedARelayoutChangesOnlyColumnFive)
{
    Open();
    QHeaderView* header = ListView().header();
    QWidget* headerRows = header->viewport();
    // The last pixel of column 1 is within reach of the resize grip, so the press takes hold of
    // the divider.
    const int divider = header->sectionViewportPosition(1) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(headerRows, Qt::LeftButton, {}, QPoint(divider, y));
    QTest::mouseMove(headerRows, QPoint(divider + 40, y));
    QTest::mouseRelease(headerRows, Qt::LeftButton, {}, QPoint(divider + 40, y));
    const int dragged = header->sectionSize(0);
    // If the drag had not taken hold, the checks below would pass without testing a changed width.
    ASSERT_EQ(dragged, TwipsToPixels(3481) + 40);

    form->ResizeInside(12000, 4995);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), dragged);
    EXPECT_EQ(header->sectionSize(1), TwipsToPixels(1570));
    EXPECT_EQ(header->sectionSize(2), TwipsToPixels(1300));
    EXPECT_EQ(header->sectionSize(3), TwipsToPixels(1300));
    // The result is 5780, the same as without the drag: the 6310 is a fixed amount, and the 40
    // pixels added to column 1 are not taken from column 5.
    EXPECT_EQ(header->sectionSize(4), TwipsToPixels(12090 - 6310));
}

} // namespace
} // namespace vantorcl::testing
