#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QModelIndexList>

#include "list/list_model.h"
#include "list/sorted_rows.h"
#include "ui/main/list_controls.h"

namespace vantorcl
{

class ListReorderBatch;
class ListUpdateBatch;

// The main window's list: the rows and sort state for the program's logic, and the table
// the view draws. The rows keep the files' bytes; only data() turns them into text.
// Column widths, the list's size and the panels are passed on to `controls`, which the
// model outlives never.
//
// Signals: outside a batch every change is announced on its own (a reset, an insert at the
// end, a changed cell, or a layout change for a re-sort). Inside a ListUpdateBatch the
// first change begins one model reset and the batch's end finishes it; inside a
// ListReorderBatch the sort-state changes make one layout change.
class RomListModel final : public QAbstractTableModel, public ListModel
{
    Q_OBJECT

public:
    explicit RomListModel(ListControls& controls, QObject* parent = nullptr);

    // ListModel
    void ClearItems() override;
    RowId AddItem(std::string text) override;
    void SetSubItem(RowId row, int index, std::string text) override;
    std::int16_t SortKey() const override;
    void SetSortKey(std::int16_t key) override;
    std::int16_t SortOrder() const override;
    void SetSortOrder(std::int16_t order) override;
    bool Sorted() const override;
    void SetSorted(bool sorted) override;
    float ColumnWidth(std::int16_t column) const override;
    void SetColumnWidth(std::int16_t column, float twips) override;
    void SetWidth(float twips) override;
    void SetHeight(float twips) override;
    void SetPanelText(int index, std::string text) override;
    std::size_t RowCount() const override;
    const RomEntry& RowAt(std::size_t position) const override;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    friend class ListUpdateBatch;
    friend class ListReorderBatch;

    void OpenUpdateBatch();
    void CloseUpdateBatch();
    void OpenReorderBatch();
    void CloseReorderBatch();

    // Called before the rows change: begins the batch's reset, or fails inside a re-sort.
    void BeforeRowsChange();
    // Called before the display order changes.
    void BeforeOrderChange();

    ListControls& m_controls;
    SortedRows m_rows;

    int m_updateDepth = 0;
    bool m_resetBegun = false;
    int m_reorderDepth = 0;
    bool m_layoutBegun = false;
    // Persistent indexes and the rows they stood on when the layout change began.
    QModelIndexList m_movedIndexes;
    std::vector<const RomEntry*> m_movedRows;
};

} // namespace vantorcl
