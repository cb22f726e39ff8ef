// The list scrolled by the user on a real screen, with the pointer and the keys going
// through the X server: the column hint names the column under the pointer however far the
// list is scrolled sideways, and Show All or a search shows the new rows from the first.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "tests/desktop/x_desktop.h"
#include "tests/support/numbered_roms.h"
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

    void Click(QWidget& widget)
    {
        MovePointer(widget, widget.rect().center());
        testing::RunTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    }

    // The text of the row shown at the top of the list.
    std::string TopRow() const
    {
        return ListView().indexAt(QPoint(5, 1)).data().toString().toStdString();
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
        [&] { return list.horizontalScrollBar()->maximum() > header->sectionPosition(2); }, 10000));
    const char* const names[] = {"Rom Name", "MicroCode", "Playability Level", "Relative Speed",
                                 "Comments"};
    for (const int offset : {header->sectionPosition(1) + 20, header->sectionPosition(2),
                             list.horizontalScrollBar()->maximum()})
    {
        SCOPED_TRACE(offset);
        list.horizontalScrollBar()->setValue(offset);
        ASSERT_TRUE(QTest::qWaitFor([&] { return header->offset() == offset; }, 10000));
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
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Panel(2).isEmpty(); }, 10000));
            EXPECT_EQ(Panel(2).toStdString(), names[section]);
        }
    }
}

TEST_F(ListScrollTest, ShowAllAndASearchShowTheNewRowsFromTheFirst)
{
    dir.Write("romdb.dat", testing::NumberedRoms(2000));
    OpenFramed();
    QTreeView& list = ListView();
    struct Case
    {
        const char* name;
        const char* keyword; // nullptr: Show All
        const char* first;
    };
    const Case cases[] = {
        {"Show All", nullptr, "Rom 0000 (U)"},
        {"a search", "Rom 1", "Rom 1000 (U)"},
        {"Show All after a search", nullptr, "Rom 0000 (U)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // To the end, as the user goes there: End in the list.
        list.setFocus();
        testing::RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("End")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                return list.verticalScrollBar()->value() == list.verticalScrollBar()->maximum() &&
                       list.verticalScrollBar()->value() > 0;
            },
            10000));
        const std::string before = TopRow();
        if (c.keyword != nullptr)
        {
            SearchText().setText(QString::fromLatin1(c.keyword));
        }
        Click(Button(c.keyword == nullptr ? "Command1" : "Command2"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return TopRow() != before; }, 10000));
        EXPECT_EQ(TopRow(), c.first);
        EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    }
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace vantorcl
