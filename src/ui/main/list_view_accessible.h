#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <utility>

#include <QAccessible>

#include "data/rom_entry.h"
#include "ui/runtime/wrapped_accessible.h"

class QTreeView;

namespace vantorcl
{

class ListHeaderCellAccessible;
class ListNoCellAccessible;

// Qt's item views give their header cells no actions and offer no hook to add one, and Qt
// 6.4's interface for a tree view trusts the rows and columns a request names. So the list's
// accessible interface is Qt's own, wrapped: the wrapper answers for the list, checks what
// each request names, and hands out header cells and cells of its own in front of Qt's;
// everything else is passed to Qt's interfaces as it is.

// The list: Qt's interface for the view, with the header cells, the cells and the table
// above.
class ListViewAccessible final : public WrappedAccessible, public QAccessibleTableInterface
{
public:
    static constexpr int kHeaders = static_cast<int>(kColumnCount);

    ListViewAccessible(QTreeView& view, QAccessibleInterface& qts);
    ~ListViewAccessible() override;
    ListViewAccessible(const ListViewAccessible&) = delete;
    ListViewAccessible& operator=(const ListViewAccessible&) = delete;

    QTreeView* View() const;

    // The column's header cell, when the header is shown.
    QAccessibleInterface* Header(int column) const;
    // The column's header cell as a cell's list of column headers: empty when there is none.
    QList<QAccessibleInterface*> HeaderCells(int column) const;

    // The list's description is told until the list has had the focus once and lost it:
    // a screen reader reads it with the list's name on every focus, and one time is enough.
    void DescriptionTold() { m_descriptionTold = true; }
    QString text(QAccessible::Text t) const override;

    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* cellAt(int row, int column) const override;
    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    QAccessibleTableInterface* QtsTable() const;
    // rowCount, childCount: Qt 6.4's interface counts the rows the view has laid out, and a
    // view lays out its rows only when it next needs them (after a search, say), so until
    // then it would count none. Lays them out first.
    void Settle() const;
    bool HasRow(int row) const;
    bool HasColumn(int column) const;
    // Whether a request naming `row` (`column`) may go to Qt's interface: Qt 6.4's trusts the
    // row and column that cellAt, the descriptions and the selection requests name, and for one
    // the list does not have follows a null cell and ends the program. Such a request is
    // answered here instead (an empty cell, no text, not selected).
    bool QtTakesRow(int row) const;
    bool QtTakesColumn(int column) const;
    bool HeaderShown() const;
    // The child index of the cell in `row` and `column`: the header cells come first.
    int ChildIndex(int row, int column) const;
    // Qt's child `cell` as ours: a header cell as the list's own, a cell as our cell for its
    // row and column; anything else as it is.
    QAccessibleInterface* Ours(QAccessibleInterface* cell) const;
    // Our cells for rows the list no longer has, or whose Qt cells are gone, go too, now and
    // then.
    void ForgetGoneCells() const;

    static constexpr std::size_t kFirstForget = 1024;

    std::array<ListHeaderCellAccessible*, kColumnCount> m_headers{};
    std::array<ListNoCellAccessible*, kColumnCount + 1> m_noCells{};
    std::array<QAccessible::Id, 2 * kColumnCount + 1> m_ownIds{};
    // Our cells by their rows and columns.
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
    mutable std::size_t m_forgetAt = kFirstForget;
    bool m_descriptionTold = false;
};

} // namespace vantorcl
