// The list scrolled sideways on a real screen, with the pointer going through the X server:
// the column hint names the column under the pointer however far the list is scrolled. That
// Show All or a search shows the new rows from the first, however far the list was scrolled,
// depends on no screen and is tested offscreen (form2_commands_test.cpp).
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/desktop/x_desktop.h"
#include "tests/ui/main/form2_fixture.h"

namespace vantorcl
{
namespace
{

class ListScrollTest : public testing::Form2Test
{
protected:
    void OpenFramed()
    {
        Open();
        ASSERT_TRUE(testing::WaitUntilFramed(*form));
    }

    void MovePointer(QWidget& widget, QPoint at)
    {
        ASSERT_TRUE(testing::MovePointerTo(widget, at));
    }
};

TEST_F(ListScrollTest, ScrolledSidewaysTheHintNamesTheColumnUnderThePointer)
{
    OpenFramed();
    QTreeView& list = ListView();
    QHeaderView* header = list.header();
    // A wide last column gives the list room to scroll past its first two columns.
    header->resizeSection(4, 3 * list.viewport()->width());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return list.horizontalScrollBar()->maximum() > header->sectionPosition(2); },
        testing::kDesktopDeadlineMs));
    const char* const names[] = {"Rom Name", "MicroCode", "Playability Level", "Relative Speed",
                                 "Comments"};
    for (const int offset : {header->sectionPosition(1) + 20, header->sectionPosition(2),
                             list.horizontalScrollBar()->maximum()})
    {
        SCOPED_TRACE(offset);
        list.horizontalScrollBar()->setValue(offset);
        ASSERT_TRUE(QTest::qWaitFor([&] { return header->offset() == offset; },
                                    testing::kDesktopDeadlineMs));
        for (int section = 0; section < 5; ++section)
        {
            const int left = std::max(0, header->sectionViewportPosition(section));
            const int right =
                std::min(list.viewport()->width(),
                         header->sectionViewportPosition(section) + header->sectionSize(section));
            if (right - left < 4)
            {
                continue;
            }
            SCOPED_TRACE(names[section]);
            // From outside the list, so that each column's move is a change of the panel.
            MovePointer(SearchText(), QPoint(5, 5));
            form->List().SetPanelText(2, "");
            MovePointer(*list.viewport(), QPoint((left + right) / 2, 10));
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return !Panel(2).isEmpty(); }, testing::kDesktopDeadlineMs));
            EXPECT_EQ(Panel(2).toStdString(), names[section]);
        }
    }
}

} // namespace
} // namespace vantorcl
