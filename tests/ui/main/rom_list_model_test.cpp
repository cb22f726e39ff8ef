// The Qt list model: the list contract over Qt's model signals. A whole load or search is
// one reset, a re-sort one layout change, and a change outside a batch a batch of its own,
// all under QAbstractItemModelTester.
#include <array>
#include <limits>
#include <stdexcept>
#include <string>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ui/main/rom_list_model.h"

namespace vantorcl
{
namespace
{

// Records what the model passes on to the drawn controls.
class RecordingControls final : public ListControls
{
public:
    // Columns arrive numbered from 1, so column 5 reads widths[4]. The index is not checked here:
    // the model has to refuse columns such as 0 and 6 before it calls.
    float ColumnWidth(std::int16_t column) const override { return widths[column - 1]; }
    void SetColumnWidth(std::int16_t column, float twips) override { widths[column - 1] = twips; }
    void SetWidth(float twips) override { width = twips; }
    void SetHeight(float twips) override { height = twips; }
    void SetPanelText(int index, const std::string& text) override { panels[index - 1] = text; }

    std::array<float, 5> widths = {3481, 1570, 1300, 1300, 5105};
    // A negative size is one the model refuses, so -1 here can only mean that no width or height
    // has been passed on yet.
    float width = -1;
    float height = -1;
    std::array<std::string, 2> panels;
};

// Counts every kind of change signal the model sends.
struct Signals
{
    // Counting starts when this object is built, so a test adds its starting rows first and the
    // spies see only the step under test.
    explicit Signals(RomListModel& model)
        : aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset),
          reset(&model, &QAbstractItemModel::modelReset),
          inserted(&model, &QAbstractItemModel::rowsInserted),
          removed(&model, &QAbstractItemModel::rowsRemoved),
          changed(&model, &QAbstractItemModel::dataChanged),
          aboutToLayout(&model, &QAbstractItemModel::layoutAboutToBeChanged),
          layout(&model, &QAbstractItemModel::layoutChanged)
    {
    }
    // A reset and a layout change each count as 2, their "about to" signal and the closing one. An
    // insertion, a removal or a data change counts as 1, because only its closing signal is
    // watched.
    int Total() const
    {
        return static_cast<int>(aboutToReset.count() + reset.count() + inserted.count() +
                                removed.count() + changed.count() + aboutToLayout.count() +
                                layout.count());
    }
    QSignalSpy aboutToReset, reset, inserted, removed, changed, aboutToLayout, layout;
};

class RomListModelTest : public ::testing::Test
{
protected:
    // The calls after AddItem name the row by its id, not by its position, so they still reach the
    // same row if sorting has moved it. Sub-items 1 to 4 are the model's columns 1 to 4; column 0
    // is the name.
    void AddRom(const std::string& name, const std::string& code)
    {
        const RowId row = list.AddItem(name);
        list.SetSubItem(row, 1, code);
        list.SetSubItem(row, 2, "4");
        list.SetSubItem(row, 3, "90%");
        list.SetSubItem(row, 4, "comment of " + name);
    }
    // Reads through index() and the default display role, the way a view does, so what is checked
    // is the shown text and not the stored bytes.
    QString Shown(int row, int column = 0) const
    {
        return model.index(row, column).data().toString();
    }

    RecordingControls controls;
    // The order of these members matters: the model is built on the controls, the list is a
    // reference into the model, and the tester watches it. They are destroyed in reverse, so
    // nothing outlives what it refers to.
    RomListModel model{controls};
    ListModel& list = model.List();
    // In Fatal mode a breach of the model contract ends the program at once, so each test also
    // checks the signals and indexes it does not mention itself.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(RomListModelTest, AWholeLoadInABatchIsOneReset)
{
    Signals spy(model);
    {
        const RomListModel::Batch batch(model, RomListModel::Announce::Reset);
        list.ClearItems();
        for (int i = 0; i < 1000; ++i)
        {
            AddRom("Rom " + std::to_string(i), "PLYEX");
        }
        EXPECT_EQ(spy.aboutToReset.count(), 1);
        EXPECT_EQ(spy.reset.count(), 0);
    }
    EXPECT_EQ(spy.reset.count(), 1);
    EXPECT_EQ(spy.Total(), 2);
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(Shown(999, 4), "comment of Rom 999");
}

TEST_F(RomListModelTest, ABatchInWhichNothingChangesAnnouncesNothing)
{
    Signals spy(model);
    {
        const RomListModel::Batch outer(model, RomListModel::Announce::Reset);
        const RomListModel::Batch inner(model, RomListModel::Announce::Layout);
    }
    EXPECT_EQ(spy.Total(), 0);
}

TEST_F(RomListModelTest, NestedBatchesMakeOneReset)
{
    Signals spy(model);
    {
        const RomListModel::Batch outer(model, RomListModel::Announce::Reset);
        AddRom("a", "x");
        {
            // A header click inside a load: the load's reset covers it.
            const RomListModel::Batch inner(model, RomListModel::Announce::Layout);
            list.SetSorted(true);
            AddRom("b", "y");
        }
        EXPECT_EQ(spy.reset.count(), 0);
    }
    EXPECT_EQ(spy.reset.count(), 1);
    EXPECT_EQ(spy.Total(), 2);
}

TEST_F(RomListModelTest, OutsideABatchEachChangeIsABatchOfItsOwn)
{
    Signals spy(model);
    const RowId bravo = list.AddItem("Bravo");
    EXPECT_EQ(spy.aboutToReset.count(), 1);
    EXPECT_EQ(spy.reset.count(), 1);
    const RowId alpha = list.AddItem("alpha");
    EXPECT_EQ(spy.reset.count(), 2);
    EXPECT_EQ(model.rowCount(), 2);

    // Sorted by name: alpha, Bravo. A new text in another column is shown in the row that
    // holds it, whatever its handle, and a selection stays on its row.
    list.SetSorted(true);
    EXPECT_EQ(spy.layout.count(), 1);
    const QPersistentModelIndex selected = model.index(1, 0);
    ASSERT_EQ(selected.data().toString(), "Bravo");
    list.SetSubItem(alpha, 2, "5");
    list.SetSubItem(bravo, 2, "3");
    EXPECT_EQ(spy.aboutToLayout.count(), 3);
    EXPECT_EQ(spy.layout.count(), 3);
    EXPECT_EQ(Shown(0, 2), "5");
    EXPECT_EQ(Shown(1, 2), "3");
    EXPECT_EQ(selected.row(), 1);
    EXPECT_EQ(selected.data().toString(), "Bravo");

    list.ClearItems();
    EXPECT_EQ(spy.reset.count(), 3);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(spy.inserted.count() + spy.removed.count() + spy.changed.count(), 0);
}

TEST_F(RomListModelTest, AReSortIsOneLayoutChangeAndSelectionsFollowTheirRows)
{
    AddRom("Charlie", "PLYEX");
    AddRom("alpha", "VSPEX");
    AddRom("Bravo", "Custom");
    const QPersistentModelIndex charlie = model.index(0, 1);

    Signals spy(model);
    {
        // What a header click does: order, sorting on, key.
        const RomListModel::Batch batch(model, RomListModel::Announce::Layout);
        list.SetSortOrder(1);
        list.SetSorted(true);
        list.SetSortKey(0);
    }
    EXPECT_EQ(spy.aboutToLayout.count(), 1);
    EXPECT_EQ(spy.layout.count(), 1);
    EXPECT_EQ(spy.Total(), 2);
    EXPECT_EQ(Shown(0), "Charlie");
    EXPECT_EQ(Shown(1), "Bravo");
    EXPECT_EQ(Shown(2), "alpha");
    EXPECT_EQ(charlie.row(), 0);

    list.SetSortOrder(0);
    EXPECT_EQ(spy.layout.count(), 2);
    EXPECT_EQ(Shown(0), "alpha");
    EXPECT_EQ(charlie.row(), 2);
    EXPECT_EQ(charlie.column(), 1);
    EXPECT_EQ(charlie.data().toString(), "PLYEX");
}

TEST_F(RomListModelTest, SortStateChangesThatMoveNoRowAnnounceNothing)
{
    AddRom("b", "x");
    AddRom("a", "y");
    Signals spy(model);
    list.SetSortKey(1); // not sorted: the rows keep their order
    list.SetSortOrder(1);
    list.SetSortKey(1); // unchanged
    // The total includes layoutAboutToBeChanged, so a re-sort that is announced and then moves
    // nothing would fail here too.
    EXPECT_EQ(spy.Total(), 0);
    EXPECT_EQ(Shown(0), "b");
}

TEST_F(RomListModelTest, ChangingTextInTheSortedColumnMovesTheRow)
{
    // Key and order keep their defaults, which the checks show to be the name, ascending.
    list.SetSorted(true);
    const RowId first = list.AddItem("a");
    const RowId second = list.AddItem("b");
    list.SetSubItem(first, 1, "m"); // not the key column: no row moves
    EXPECT_EQ(Shown(0), "a");
    EXPECT_EQ(Shown(0, 1), "m");

    list.SetSortKey(1);
    EXPECT_EQ(Shown(0), "b"); // an empty code sorts first
    Signals spy(model);
    // The codes are "m" for a and empty for b, so b stands first. With "z" it has to go below "m",
    // and the new text alone brings about the re-sort.
    list.SetSubItem(second, 1, "z");
    EXPECT_EQ(spy.layout.count(), 1);
    EXPECT_EQ(Shown(0), "a");
    EXPECT_EQ(Shown(1, 1), "z");
}

TEST_F(RomListModelTest, RowsCannotChangeDuringAReSort)
{
    AddRom("a", "x");
    Signals spy(model);
    {
        const RomListModel::Batch batch(model, RomListModel::Announce::Layout);
        EXPECT_THROW(list.AddItem("b"), std::logic_error);
        EXPECT_THROW(list.ClearItems(), std::logic_error);
        EXPECT_EQ(model.rowCount(), 1);
    }
    EXPECT_EQ(spy.Total(), 0);
    // The refused changes left no batch open: the next change is announced on its own.
    list.AddItem("b");
    EXPECT_EQ(spy.reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(RomListModelTest, AChangeTheListRefusesStillEndsWhatItsBatchBegan)
{
    AddRom("a", "x");
    Signals spy(model);
    EXPECT_THROW(list.SetSubItem(7, 1, "x"), ListRefused);
    EXPECT_EQ(spy.aboutToLayout.count(), 1);
    EXPECT_EQ(spy.layout.count(), 1);
    {
        const RomListModel::Batch batch(model, RomListModel::Announce::Reset);
        AddRom("b", "y");
        EXPECT_THROW(list.SetSubItem(7, 1, "x"), ListRefused);
        EXPECT_EQ(spy.reset.count(), 0) << "the load goes on";
    }
    EXPECT_EQ(spy.aboutToReset.count(), 1);
    EXPECT_EQ(spy.reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(RomListModelTest, ShowsTheBytesThroughTheDisplayRuleAndKeepsThem)
{
    // A lone E9 byte is not valid UTF-8, so the name is shown as Windows-1252, while the comment
    // is valid UTF-8 and is read as such. Each text is judged by itself, even within one row.
    const RowId row = list.AddItem("Caf\xE9 Racer (E)");
    list.SetSubItem(row, 4, "na\xC3\xAFve");
    EXPECT_EQ(Shown(0), QString::fromUtf8("Caf\xC3\xA9 Racer (E)"));
    EXPECT_EQ(Shown(0, 4), QString::fromUtf8("na\xC3\xAFve"));
    // Decoding is for display only. The list still holds the bytes it was given, one for the
    // accented letter in the name and two for the one in the comment.
    EXPECT_EQ(list.RowAt(0).romName, "Caf\xE9 Racer (E)");
    EXPECT_EQ(list.RowAt(0).comment, "na\xC3\xAFve");
}

TEST_F(RomListModelTest, AlignsAndNamesTheColumns)
{
    list.AddItem("a");
    const std::array<const char*, 5> headers = {"RomName", "MicroCode", "Playability Level",
                                                "Relative Speed", "Comment"};
    const int left = static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    const int centred = static_cast<int>(Qt::AlignCenter);
    const std::array<int, 5> alignments = {left, centred, centred, centred, left};
    ASSERT_EQ(model.columnCount(), 5);
    for (int column = 0; column < 5; ++column)
    {
        SCOPED_TRACE(column);
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(),
                  QString::fromLatin1(headers[static_cast<std::size_t>(column)]));
        EXPECT_EQ(model.index(0, column).data(Qt::TextAlignmentRole).toInt(),
                  alignments[static_cast<std::size_t>(column)]);
    }
    // Rows have no headers, and a cell offers no value for editing.
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(model.index(0, 0).data(Qt::EditRole).isValid());
}

TEST_F(RomListModelTest, PassesSizesWidthsAndPanelsOnAndRefusesWhatTheListCannotTake)
{
    list.SetWidth(11055);
    list.SetHeight(0);
    // Unlike the size of the list, a column width may be negative and is passed on as it is.
    list.SetColumnWidth(5, -220);
    list.SetPanelText(2, "MicroCode");
    EXPECT_EQ(controls.width, 11055);
    EXPECT_EQ(controls.height, 0);
    EXPECT_EQ(controls.widths[4], -220);
    EXPECT_EQ(list.ColumnWidth(5), -220);
    EXPECT_EQ(controls.panels[1], "MicroCode");

    EXPECT_THROW(list.SetWidth(-1), ListRefused);
    EXPECT_THROW(list.SetHeight(-0.5f), ListRefused);
    // NaN makes every comparison false, so a plain test for "less than zero" would let it through.
    EXPECT_THROW(list.SetHeight(std::numeric_limits<float>::quiet_NaN()), ListRefused);
    EXPECT_THROW(list.SetColumnWidth(0, 10), ListRefused);
    EXPECT_THROW(list.ColumnWidth(6), ListRefused);
    EXPECT_THROW(list.SetPanelText(3, "x"), ListRefused);
    // The list is empty here, so no row has the id 7.
    EXPECT_THROW(list.SetSubItem(7, 1, "x"), ListRefused);
    // Still the 0 set above: a refused height never reaches the controls.
    EXPECT_EQ(controls.height, 0);
}

} // namespace
} // namespace vantorcl
