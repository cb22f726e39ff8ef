#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QModelIndexList>

#include "list/list_change.h"
#include "list/list_controls.h"
#include "list/rom_list.h"

namespace vantorcl
{

// The table the view draws, over the main window's list. The list (List()) owns the rows
// and the sort state and is what the program's logic works on; this model only shows its
// rows, turning their bytes into text in data(), and announces its changes to the view.
// Column widths, the list's size and the panels go to `controls`, which the model never
// outlives.
//
// Signals: the changes of a batch are announced together, as one model reset or one layout
// change; a change outside a batch is a batch of its own.
class RomListModel final : public QAbstractTableModel, private ListChangeListener
{
    Q_OBJECT

public:
    explicit RomListModel(ListControls& controls, QObject* parent = nullptr);

    // How a batch announces the changes made while it lives.
    enum class Announce
    {
        // One model reset, begun at the first change: a load, a search, Show All.
        Reset,
        // One layout change, in which persistent indexes (the selection) follow their rows: a
        // header click. Rows are not added or removed in it (std::logic_error).
        Layout,
    };

    // Announces the list's changes while it lives as one, as `announce` says; a batch in which
    // nothing changed announces nothing. Batches nest, and the outermost says how. Outside a
    // batch, clearing or adding rows is a reset of its own and a new text or sort state a
    // layout change of its own.
    class Batch final
    {
    public:
        Batch(RomListModel& model, Announce announce);
        ~Batch();

        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        RomListModel& m_model;
    };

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
    // ListChangeListener
    void BeforeChange(const ListChange& change) override;
    void AfterChange() override;

    void Open(Announce announce);
    void Close();
    void BeginLayoutChange();
    void EndLayoutChange();

    RomList m_list;

    int m_depth = 0;
    Announce m_announce = Announce::Reset;
    bool m_begun = false;
    // Persistent indexes and the rows they stood on when the layout change began.
    QModelIndexList m_movedIndexes;
    std::vector<const RomEntry*> m_movedRows;
};

} // namespace vantorcl
