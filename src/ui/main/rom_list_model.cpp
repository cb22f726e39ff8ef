#include "ui/main/rom_list_model.h"

#include <cmath>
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

void CheckColumn(std::int16_t column)
{
    if (column < 1 || column > kColumns)
    {
        throw ListRefused("column out of range");
    }
}

// NaN is refused along with negative sizes: the list cannot take either.
void CheckSize(float twips)
{
    if (!(twips >= 0))
    {
        throw ListRefused("negative size");
    }
}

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
    : QAbstractTableModel(parent), m_controls(controls)
{
}

void RomListModel::ClearItems()
{
    ListUpdateBatch batch(*this);
    BeforeRowsChange();
    m_rows.Clear();
}

RowId RomListModel::AddItem(std::string text)
{
    if (m_updateDepth > 0 || Sorted())
    {
        // A row added to a sorted list takes its sorted place, which is known only once
        // the rows are read again: announce a reset rather than guess the position.
        ListUpdateBatch batch(*this);
        BeforeRowsChange();
        return m_rows.Add(std::move(text));
    }
    BeforeRowsChange();
    const int position = static_cast<int>(m_rows.Count());
    beginInsertRows(QModelIndex(), position, position);
    const RowId row = m_rows.Add(std::move(text));
    endInsertRows();
    return row;
}

void RomListModel::SetSubItem(RowId row, int index, std::string text)
{
    if (m_updateDepth > 0)
    {
        BeforeRowsChange();
        m_rows.SetSubItem(row, index, std::move(text));
        return;
    }
    if (Sorted() && index == SortKey())
    {
        // The new text may move the row.
        ListReorderBatch batch(*this);
        BeforeOrderChange();
        m_rows.SetSubItem(row, index, std::move(text));
        return;
    }
    BeforeRowsChange();
    m_rows.SetSubItem(row, index, std::move(text));
    // Unsorted rows stand in the order they were added, so the handle is the position; a
    // sorted row may stand anywhere in its column.
    const int first = Sorted() ? 0 : static_cast<int>(row);
    const int last = Sorted() ? static_cast<int>(m_rows.Count()) - 1 : static_cast<int>(row);
    emit dataChanged(this->index(first, index), this->index(last, index), {Qt::DisplayRole});
}

std::int16_t RomListModel::SortKey() const
{
    return m_rows.SortKey();
}

void RomListModel::SetSortKey(std::int16_t key)
{
    if (key == m_rows.SortKey())
    {
        return;
    }
    ListReorderBatch batch(*this);
    if (Sorted())
    {
        BeforeOrderChange();
    }
    m_rows.SetSortKey(key);
}

std::int16_t RomListModel::SortOrder() const
{
    return m_rows.SortOrder();
}

void RomListModel::SetSortOrder(std::int16_t order)
{
    if (order == m_rows.SortOrder())
    {
        return;
    }
    ListReorderBatch batch(*this);
    if (Sorted())
    {
        BeforeOrderChange();
    }
    m_rows.SetSortOrder(order);
}

bool RomListModel::Sorted() const
{
    return m_rows.Sorted();
}

void RomListModel::SetSorted(bool sorted)
{
    if (sorted == m_rows.Sorted())
    {
        return;
    }
    ListReorderBatch batch(*this);
    BeforeOrderChange();
    m_rows.SetSorted(sorted);
}

float RomListModel::ColumnWidth(std::int16_t column) const
{
    CheckColumn(column);
    return m_controls.ColumnWidth(column);
}

void RomListModel::SetColumnWidth(std::int16_t column, float twips)
{
    CheckColumn(column);
    if (std::isnan(twips))
    {
        throw ListRefused("width is not a number");
    }
    m_controls.SetColumnWidth(column, twips);
}

void RomListModel::SetWidth(float twips)
{
    CheckSize(twips);
    m_controls.SetWidth(twips);
}

void RomListModel::SetHeight(float twips)
{
    CheckSize(twips);
    m_controls.SetHeight(twips);
}

void RomListModel::SetPanelText(int index, std::string text)
{
    if (index < 1 || index > 2)
    {
        throw ListRefused("panel out of range");
    }
    m_controls.SetPanelText(index, text);
}

std::size_t RomListModel::RowCount() const
{
    return m_rows.Count();
}

const RomEntry& RomListModel::RowAt(std::size_t position) const
{
    return m_rows.At(position);
}

int RomListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.Count());
}

int RomListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant RomListModel::data(const QModelIndex& index, int role) const
{
    // A view may paint while a batch is still changing the rows (a message box of the
    // load runs its own event loop), so an index past the rows is answered, not trusted.
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.Count()) ||
        index.column() >= kColumns)
    {
        return {};
    }
    switch (role)
    {
    case Qt::DisplayRole:
        return DisplayText(m_rows.At(static_cast<std::size_t>(index.row()))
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
        for (std::size_t position = 0; position < m_rows.Count(); ++position)
        {
            const auto found = newRows.find(&m_rows.At(position));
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
        m_movedRows.push_back(moved.row() < static_cast<int>(m_rows.Count())
                                  ? &m_rows.At(static_cast<std::size_t>(moved.row()))
                                  : nullptr);
    }
}

} // namespace vantorcl
