#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QModelIndexList>

#include "list/list_change.h"
#include "list/list_controls.h"
#include "list/rom_list.h"

namespace vantorcl
{

class ListReorderBatch;
class ListUpdateBatch;

// The table the view draws, over the main window's list. The list (List()) owns the rows
// and the sort state and is what the program's logic works on; this model only shows its
// rows, turning their bytes into text in data(), and announces its changes to the view.
// Column widths, the list's size and the panels go to `controls`, which the model never
// outlives.
//
// Signals: outside a batch every change is announced on its own (a reset, an insert at the
// end, a changed cell, or a layout change for a re-sort). Inside a ListUpdateBatch the
// first change begins one model reset and the batch's end finishes it; inside a
// ListReorderBatch the sort-state changes make one layout change.
class RomListModel final : public QAbstractTableModel, private ListChangeListener
{
    Q_OBJECT

public:
    explicit RomListModel(ListControls& controls, QObject* parent = nullptr);

    // The list as the program's logic sees it.
    ListModel& List() { return m_list; }
    const ListModel& List() const { return m_list; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    friend class ListUpdateBatch;
    friend class ListReorderBatch;

    // ListChangeListener
    void BeforeChange(const ListChange& change) override;
    void AfterChange(const ListChange& change, bool done) override;

    void OpenUpdateBatch();
    void CloseUpdateBatch();
    void OpenReorderBatch();
    void CloseReorderBatch();

    // Called before the rows change: begins the batch's reset, or fails inside a re-sort.
    void BeforeRowsChange();
    // Called before the display order changes.
    void BeforeOrderChange();

    RomList m_list;

    int m_updateDepth = 0;
    bool m_resetBegun = false;
    int m_reorderDepth = 0;
    bool m_layoutBegun = false;
    // Persistent indexes and the rows they stood on when the layout change began.
    QModelIndexList m_movedIndexes;
    std::vector<const RomEntry*> m_movedRows;
};

} // namespace vantorcl
