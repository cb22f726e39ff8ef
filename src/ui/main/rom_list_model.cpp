#include "ui/main/rom_list_model.h"

#include <stdexcept>
#include <unordered_map>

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

RomListModel::Batch::Batch(RomListModel& model, Announce announce) : m_model(model)
{
    m_model.Open(announce);
}

RomListModel::Batch::~Batch()
{
    m_model.Close();
}

// Each change is a batch of its own, nested in the caller's batch if there is one.
void RomListModel::BeforeChange(const ListChange& change)
{
    const bool rows =
        change.kind == ListChange::Kind::Clear || change.kind == ListChange::Kind::Add;
    if (rows && m_depth > 0 && m_announce == Announce::Layout)
    {
        throw std::logic_error("rows cannot be added or removed during a re-sort");
    }
    Open(rows ? Announce::Reset : Announce::Layout);
    // The sort key or order of an unsorted list changes nothing the view shows.
    const bool shown = rows || change.kind == ListChange::Kind::SubItem || change.reorders;
    if (!shown || m_begun)
    {
        return;
    }
    m_begun = true;
    if (m_announce == Announce::Reset)
    {
        beginResetModel();
    }
    else
    {
        BeginLayoutChange();
    }
}

void RomListModel::AfterChange()
{
    Close();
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
    if (!index.isValid())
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

void RomListModel::Open(Announce announce)
{
    if (m_depth++ == 0)
    {
        m_announce = announce;
    }
}

void RomListModel::Close()
{
    if (--m_depth > 0 || !m_begun)
    {
        return;
    }
    m_begun = false;
    if (m_announce == Announce::Reset)
    {
        endResetModel();
    }
    else
    {
        EndLayoutChange();
    }
}

void RomListModel::EndLayoutChange()
{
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

void RomListModel::BeginLayoutChange()
{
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
