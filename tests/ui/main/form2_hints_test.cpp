// The status-bar hints under real pointer moves over the main window's widgets.
#include <algorithm>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTreeView>

#include "tests/ui/main/form2_fixture.h"
#include "ui/runtime/twips.h"

namespace vantorcl::testing
{
namespace
{

class HintsTest : public Form2Test
{
protected:
    // The pixel where each of columns 2 to 5 starts, from the widths on screen.
    std::vector<int> ColumnStarts() const
    {
        // The starts are running sums: the first is the width of column 1, and the fourth is where
        // column 5 begins. They are read from the header at each call, so a vector taken before a
        // drag is out of date afterwards.
        const QHeaderView* header = ListView().header();
        std::vector<int> starts;
        int sum = 0;
        for (int section = 0; section < 4; ++section)
        {
            sum += header->sectionSize(section);
            starts.push_back(sum);
        }
        return starts;
    }
    QWidget* Rows() const { return ListView().viewport(); }
    QWidget* HeaderRow() const { return ListView().header()->viewport(); }
    void MoveOverList(QWidget* part, int x)
    {
        // The same x means the same column in both parts, as each viewport starts at the left edge
        // of the list. Only the height differs: the middle of the header, or 10 pixels down in the
        // rows.
        QTest::mouseMove(part, QPoint(x, part == HeaderRow() ? HeaderRow()->height() / 2 : 10));
    }
};

TEST_F(HintsTest, OverTheListNameTheColumnByItsBoundaries)
{
    Open();
    const std::vector<int> s = ColumnStarts(); // W1, S2, S3, S4 in pixels
    struct Case
    {
        const char* name;
        int x;
        const char* panel2; // nullptr: unchanged
    };
    // A boundary pixel belongs to the column on its right at W1, S2 and S3, but at S4 nothing is
    // written. S4 is tried twice with different texts before it, Relative Speed and then Rom Name,
    // to show that the panel really keeps its text and is not set to a fixed column.
    const Case cases[] = {
        {"x = 1 pixel is 15 twips: column 1", 1, "Rom Name"},
        {"x = 0 keeps the panel", 0, nullptr},
        {"the last pixel of column 1", s[0] - 1, "Rom Name"},
        {"x = W1", s[0], "MicroCode"},
        {"x = S2", s[1], "Playability Level"},
        {"x = S3", s[2], "Relative Speed"},
        {"x = S4 keeps the panel", s[3], nullptr},
        {"past S4", s[3] + 1, "Comments"},
        {"back to column 1", 40, "Rom Name"},
        {"x = S4 again keeps the panel", s[3], nullptr},
    };
    for (QWidget* part : {Rows(), HeaderRow()})
    {
        SCOPED_TRACE(part == Rows() ? "rows" : "header");
        // The expected text carries over from case to case, because a case without a name of its
        // own expects whatever the panel showed before.
        QString panel2 = Panel(2);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            MoveOverList(part, c.x);
            if (c.panel2 != nullptr)
            {
                panel2 = QString::fromLatin1(c.panel2);
            }
            EXPECT_EQ(Panel(2), panel2);
            EXPECT_EQ(Panel(1), "Rom Database List version 2.07");
        }
    }
}

TEST_F(HintsTest, ScrolledSidewaysThePanelNamesTheColumnThatShowsUnderThePointer)
{
    Open();
    QTreeView& list = ListView();
    QHeaderView* header = list.header();
    // A wide last column gives the list room to scroll past its first two columns.
    header->resizeSection(4, 3 * list.viewport()->width());
    // The scroll range grows only when the resize has been worked through, and the cases below
    // read its maximum.
    QCoreApplication::processEvents();
    const char* const names[] = {"Rom Name", "MicroCode", "Playability Level", "Relative Speed",
                                 "Comments"};
    struct Case
    {
        const char* name;
        int offset;
    };
    const Case cases[] = {
        {"not scrolled", 0},
        {"a little", 37},
        {"column 1 just out of view", header->sectionPosition(1)},
        {"into column 2", header->sectionPosition(1) + 20},
        {"column 2 just out of view", header->sectionPosition(2)},
        {"as far as it goes", list.horizontalScrollBar()->maximum()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list.horizontalScrollBar()->setValue(c.offset);
        QCoreApplication::processEvents();
        // The header must have moved by the same number of pixels as the scroll bar, or the
        // positions computed below would not match the screen.
        ASSERT_EQ(header->offset(), c.offset);
        for (QWidget* part : {Rows(), HeaderRow()})
        {
            SCOPED_TRACE(part == Rows() ? "rows" : "header");
            for (int section = 0; section < 5; ++section)
            {
                // The middle of what shows of the column.
                const int left = std::max(0, header->sectionViewportPosition(section));
                const int right = std::min(part->width(), header->sectionViewportPosition(section) +
                                                              header->sectionSize(section));
                // Columns out of view give zero or a negative width and are skipped. A sliver of
                // under 4 pixels is skipped too, since its middle would lie too close to a
                // boundary, where the panel may keep its old text.
                if (right - left < 4)
                {
                    continue;
                }
                SCOPED_TRACE(names[section]);
                MoveOverList(part, (left + right) / 2);
                EXPECT_EQ(Panel(2).toStdString(), names[section]);
            }
        }
    }
}

TEST_F(HintsTest, AfterAColumnIsDraggedTheSameXNamesAnotherColumn)
{
    Open();
    // Five pixels into column 2 at the opening widths.
    const int x = ColumnStarts()[0] + 5;
    MoveOverList(Rows(), x);
    ASSERT_EQ(Panel(2), "MicroCode");

    QHeaderView* header = ListView().header();
    // The last pixel of column 1 lies within the header's grip for resizing, so a press there
    // drags the divider and doesn't sort.
    const int divider = header->sectionViewportPosition(1) - 1;
    const int y = HeaderRow()->height() / 2;
    QTest::mousePress(HeaderRow(), Qt::LeftButton, {}, QPoint(divider, y));
    QTest::mouseMove(HeaderRow(), QPoint(divider + 30, y));
    QTest::mouseRelease(HeaderRow(), Qt::LeftButton, {}, QPoint(divider + 30, y));
    ASSERT_EQ(header->sectionSize(0), TwipsToPixels(3481) + 30);

    // The pointer is now 6 pixels past the old start of column 2 but 24 short of the new one, so
    // it lies in column 1.
    MoveOverList(Rows(), x + 1);
    EXPECT_EQ(Panel(2), "Rom Name");

    // Column 2 dragged to nothing is never named; column 3 takes its place.
    header->resizeSection(1, 0);
    // With column 2 at width 0, columns 2 and 3 start at the same pixel. A move exactly there has
    // to name the later of the two.
    MoveOverList(Rows(), header->sectionViewportPosition(2));
    EXPECT_EQ(Panel(2), "Playability Level");
}

TEST_F(HintsTest, TheVersionIsReadAtEveryMoveWhileTheCaptionKeepsTheOpeningsValue)
{
    Open();
    MoveOverList(Rows(), 10);
    EXPECT_EQ(Panel(1), "Rom Database List version 2.07");
    WriteSettings("3.10", "0");
    // The x differs by one because a move to the place where the pointer already is makes no
    // event, and the settings would not be read again.
    MoveOverList(Rows(), 11);
    EXPECT_EQ(Panel(1), "Rom Database List version 3.10");
    EXPECT_EQ(form->windowTitle(), "Vantor compatibility List Version 2.07");
}

TEST_F(HintsTest, ShowAllAndTheSearchBoxSetPanelOneAndKeepTheColumnName)
{
    Open();
    // Panel 2 gets a text first, so that a hint which cleared or replaced it would be noticed.
    MoveOverList(Rows(), ColumnStarts()[3] + 10);
    ASSERT_EQ(Panel(2), "Comments");

    QTest::mouseMove(&SearchText(), QPoint(5, 5));
    EXPECT_EQ(Panel(1), "Type here the criterias to search the rom list");
    EXPECT_EQ(Panel(2), "Comments");
    QTest::mouseMove(&Button("Command1"), QPoint(5, 5));
    EXPECT_EQ(Panel(1), "Show all the roms");
    EXPECT_EQ(Panel(2), "Comments");
}

TEST_F(HintsTest, NothingElseWritesThePanels)
{
    Open();
    // This puts a known text in panel 1, while panel 2 stays empty because the pointer has not
    // been over the list. A write to either panel by the places below then shows.
    QTest::mouseMove(&Button("Command1"), QPoint(5, 5));
    struct Place
    {
        const char* name;
        QPoint at;
    };
    // The window's background shows between the label and the search box.
    const Place elsewhere[] = {{"Command2", {5, 5}},
                               {"Label1", {5, 5}},
                               {"StatusBar1", {5, 5}},
                               {"insideArea", {TwipsToPixels(1260), TwipsToPixels(3930)}}};
    // The point in insideArea is at 1260 twips. The label ends at 120 + 1095 = 1215 and the search
    // box starts at 1320, so neither is under the pointer.
    for (const Place& place : elsewhere)
    {
        SCOPED_TRACE(place.name);
        QTest::mouseMove(&Widget(place.name), place.at);
        EXPECT_EQ(Panel(1), "Show all the roms");
        EXPECT_TRUE(Panel(2).isEmpty());
    }

    // A status tip (a menu item under the pointer) would hide the panels behind its text.
    QStatusTipEvent tip(QStringLiteral("a tip"));
    // The event goes straight to the window, as it would when a menu item raised it. A main window
    // normally passes such a tip on to its status bar as a temporary message, so an empty message
    // shows that this one holds it back.
    QCoreApplication::sendEvent(form.data(), &tip);
    EXPECT_TRUE(form->statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(Panel(1), "Show all the roms");
}

} // namespace
} // namespace vantorcl::testing
