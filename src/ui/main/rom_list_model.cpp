#include "ui/main/rom_list_model.h"

#include <stdexcept>
#include <unordered_map>

#include "ui/main/list_reorder_batch.h"
#include "ui/main/list_update_batch.h"
#include "ui/runtime/display_text.h"

namespace vantorcl
{

namespace
{

constexpr int kColumns = static_cast<int>(kColumnCount);

Qt::Alignment ColumnAlignment(int column)
{
    switch (static_cast<Column>(column))
    {
    case Column::MicroCode:
    case Column::PlayabilityLevel:
    case Column::RelativeSpeed:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

RomListModel::RomListModel(ListControls& controls, QObject* parent)
    : QAbstractTableModel(parent), m_list(controls, this)
{
}

// A change that only a reset describes (emptying the list, a row added to a sorted list,
// whose place is known only once the rows are read again, or anything inside a batch) is
// made inside a batch of its own; a row added at the end of an unsorted list is an insert;
// a new text in the sorted column may move the row, a re-sort; any other text one cell.
void RomListModel::BeforeChange(const ListChange& change)
{
    switch (change.kind)
    {
    case ListChange::Kind::Clear:
        OpenUpdateBatch();
        BeforeRowsChange();
        break;
    case ListChange::Kind::Add:
        if (m_updateDepth > 0 || change.reorders)
        {
            OpenUpdateBatch();
            BeforeRowsChange();
            break;
        }
        BeforeRowsChange();
        beginInsertRows(QModelIndex(), static_cast<int>(change.position),
                        static_cast<int>(change.position));
        break;
    case ListChange::Kind::SubItem:
        if (m_updateDepth == 0 && change.reorders)
        {
            OpenReorderBatch();
            BeforeOrderChange();
            break;
        }
        BeforeRowsChange();
        break;
    case ListChange::Kind::SortState:
        OpenReorderBatch();
        if (change.reorders)
        {
            BeforeOrderChange();
        }
        break;
    }
}

void RomListModel::AfterChange(const ListChange& change, bool done)
{
    switch (change.kind)
    {
    case ListChange::Kind::Clear:
        CloseUpdateBatch();
        break;
    case ListChange::Kind::Add:
        if (m_updateDepth > 0)
        {
            CloseUpdateBatch();
        }
        else if (done)
        {
            endInsertRows();
        }
        break;
    case ListChange::Kind::SubItem:
        if (m_updateDepth > 0)
        {
            break;
        }
        if (change.reorders)
        {
            CloseReorderBatch();
        }
        else if (done)
        {
            // Unsorted rows stand in the order they were added, so the handle is the
            // position; a sorted row may stand anywhere in its column.
            const bool sorted = m_list.Sorted();
            const int first = sorted ? 0 : static_cast<int>(change.row);
            const int last =
                sorted ? static_cast<int>(m_list.RowCount()) - 1 : static_cast<int>(change.row);
            emit dataChanged(index(first, change.subItem), index(last, change.subItem),
                             {Qt::DisplayRole});
        }
        break;
    case ListChange::Kind::SortState:
        CloseReorderBatch();
        break;
    }
}

int RomListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_list.RowCount());
}

int RomListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant RomListModel::data(const QModelIndex& index, int role) const
{
    // A view may paint while a batch is still changing the rows (a message box of the
    // load runs its own event loop), so an index past the rows is answered, not trusted.
    if (!index.isValid() || index.row() >= static_cast<int>(m_list.RowCount()) ||
        index.column() >= kColumns)
    {
        return {};
    }
    switch (role)
    {
    case Qt::DisplayRole:
        return DisplayText(m_list.RowAt(static_cast<std::size_t>(index.row()))
                               .Text(static_cast<Column>(index.column())));
    case Qt::TextAlignmentRole:
        return static_cast<int>(ColumnAlignment(index.column()));
    default:
        return {};
    }
}

QVariant RomListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
    {
        return {};
    }
    switch (role)
    {
    case Qt::DisplayRole:
        return DisplayText(kColumnHeaders[static_cast<std::size_t>(section)]);
    case Qt::TextAlignmentRole:
        // A header reads like its column.
        return static_cast<int>(ColumnAlignment(section));
    default:
        return {};
    }
}

Qt::ItemFlags RomListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
    {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void RomListModel::OpenUpdateBatch()
{
    if (m_reorderDepth > 0)
    {
        throw std::logic_error("rows cannot change during a re-sort");
    }
    ++m_updateDepth;
}

void RomListModel::CloseUpdateBatch()
{
    if (--m_updateDepth == 0 && m_resetBegun)
    {
        m_resetBegun = false;
        endResetModel();
    }
}

void RomListModel::OpenReorderBatch()
{
    ++m_reorderDepth;
}

void RomListModel::CloseReorderBatch()
{
    if (--m_reorderDepth > 0 || !m_layoutBegun)
    {
        return;
    }
    m_layoutBegun = false;
    if (!m_movedIndexes.isEmpty())
    {
        // Find every moved row's new position in one pass over the rows.
        std::unordered_map<const RomEntry*, int> newRows;
        for (const RomEntry* entry : m_movedRows)
        {
            newRows.emplace(entry, -1);
        }
        for (std::size_t position = 0; position < m_list.RowCount(); ++position)
        {
            const auto found = newRows.find(&m_list.RowAt(position));
            if (found != newRows.end())
            {
                found->second = static_cast<int>(position);
            }
        }
        QModelIndexList moved;
        moved.reserve(m_movedIndexes.size());
        for (qsizetype i = 0; i < m_movedIndexes.size(); ++i)
        {
            const int row = newRows[m_movedRows[static_cast<std::size_t>(i)]];
            moved.append(row < 0 ? QModelIndex() : index(row, m_movedIndexes[i].column()));
        }
        changePersistentIndexList(m_movedIndexes, moved);
    }
    m_movedIndexes.clear();
    m_movedRows.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RomListModel::BeforeRowsChange()
{
    if (m_reorderDepth > 0)
    {
        throw std::logic_error("rows cannot change during a re-sort");
    }
    if (m_updateDepth > 0 && !m_resetBegun)
    {
        m_resetBegun = true;
        beginResetModel();
    }
}

void RomListModel::BeforeOrderChange()
{
    if (m_updateDepth > 0)
    {
        if (!m_resetBegun)
        {
            m_resetBegun = true;
            beginResetModel();
        }
        return;
    }
    if (m_reorderDepth == 0 || m_layoutBegun)
    {
        return;
    }
    m_layoutBegun = true;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal: its receivers may have made persistent indexes of their own.
    m_movedIndexes = persistentIndexList();
    m_movedRows.clear();
    m_movedRows.reserve(static_cast<std::size_t>(m_movedIndexes.size()));
    for (const QModelIndex& moved : m_movedIndexes)
    {
        m_movedRows.push_back(moved.row() < static_cast<int>(m_list.RowCount())
                                  ? &m_list.RowAt(static_cast<std::size_t>(moved.row()))
                                  : nullptr);
    }
}

} // namespace vantorcl
