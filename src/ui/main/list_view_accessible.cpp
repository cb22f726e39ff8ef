#include "ui/main/list_view_accessible.h"

#include <algorithm>

#include <QHeaderView>
#include <QTreeView>

#include "ui/main/list_cell_accessible.h"
#include "ui/main/list_header_cell_accessible.h"

namespace vantorcl
{

ListViewAccessible::ListViewAccessible(QTreeView& view, QAccessibleInterface& qts)
    : WrappedAccessible(view, qts)
{
    for (int column = 0; column <= kHeaders; ++column)
    {
        if (column < kHeaders)
        {
            auto* header = new ListHeaderCellAccessible(*this, column);
            m_headers[static_cast<std::size_t>(column)] = header;
            m_ownIds[static_cast<std::size_t>(column)] =
                QAccessible::registerAccessibleInterface(header);
        }
        auto* none = new ListNoCellAccessible(*this, column);
        m_noCells[static_cast<std::size_t>(column)] = none;
        m_ownIds[kColumnCount + static_cast<std::size_t>(column)] =
            QAccessible::registerAccessibleInterface(none);
    }
}

ListViewAccessible::~ListViewAccessible()
{
    // An id the cache no longer holds is passed over.
    for (const QAccessible::Id id : m_ownIds)
    {
        QAccessible::deleteAccessibleInterface(id);
    }
    for (const auto& [place, ours] : m_cells)
    {
        QAccessible::deleteAccessibleInterface(ours);
    }
}

// The cast holds because the constructor takes a QTreeView; callers test the result for null.
QTreeView* ListViewAccessible::View() const
{
    return static_cast<QTreeView*>(Widget());
}

// Null for a column out of range and also while the header is hidden, so child and HeaderCells
// then offer no header.
QAccessibleInterface* ListViewAccessible::Header(int column) const
{
    return column >= 0 && column < kHeaders && HeaderShown()
               ? m_headers[static_cast<std::size_t>(column)]
               : nullptr;
}

QList<QAccessibleInterface*> ListViewAccessible::HeaderCells(int column) const
{
    QAccessibleInterface* header = Header(column);
    return header != nullptr ? QList<QAccessibleInterface*>{header}
                             : QList<QAccessibleInterface*>();
}

QAccessibleInterface* ListViewAccessible::focusChild() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? Ours(qts->focusChild()) : nullptr;
}

QAccessibleInterface* ListViewAccessible::childAt(int x, int y) const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? Ours(qts->childAt(x, y)) : nullptr;
}

QAccessibleInterface* ListViewAccessible::child(int index) const
{
    // childCount settles the layout first, so the index is compared with the current count before
    // Qt's interface is asked.
    if (index < 0 || index >= childCount())
    {
        return nullptr;
    }
    if (QAccessibleInterface* header = Header(index))
    {
        return header;
    }
    // With five columns and the header shown, index 7 gets here and is row 0, column 2.
    return Ours(Qts()->child(index));
}

int ListViewAccessible::childCount() const
{
    Settle();
    return WrappedAccessible::childCount();
}

int ListViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (int column = 0; column < kHeaders; ++column)
    {
        if (child == m_headers[static_cast<std::size_t>(column)])
        {
            return column;
        }
    }
    // Qt's interface reads any object as a cell of its own, so it is asked nothing here.
    const auto* cell = dynamic_cast<const ListCellAccessible*>(child);
    if (cell == nullptr || &cell->List() != this || !cell->isValid() || !HasRow(cell->rowIndex()) ||
        !HasColumn(cell->columnIndex()))
    {
        return -1;
    }
    return ChildIndex(cell->rowIndex(), cell->columnIndex());
}

void* ListViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The table interface is offered only while Qt's has one to forward to.
    if (type == QAccessible::TableInterface && QtsTable() != nullptr)
    {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return WrappedAccessible::interface_cast(type);
}

QAccessibleInterface* ListViewAccessible::cellAt(int row, int column) const
{
    if (!HasRow(row) || !HasColumn(column))
    {
        return m_noCells[static_cast<std::size_t>(HasColumn(column) ? column : kHeaders)];
    }
    return Ours(QtsTable()->cellAt(row, column));
}

QAccessibleInterface* ListViewAccessible::caption() const
{
    const QAccessibleTableInterface* qts = QtsTable();
    return qts != nullptr ? qts->caption() : nullptr;
}

QAccessibleInterface* ListViewAccessible::summary() const
{
    const QAccessibleTableInterface* qts = QtsTable();
    return qts != nullptr ? qts->summary() : nullptr;
}

QString ListViewAccessible::columnDescription(int column) const
{
    // HasColumn is false without a table, because columnCount is then 0, so the pointer is not
    // null here.
    return HasColumn(column) ? QtsTable()->columnDescription(column) : QString();
}

QString ListViewAccessible::rowDescription(int row) const
{
    return HasRow(row) ? QtsTable()->rowDescription(row) : QString();
}

int ListViewAccessible::columnCount() const
{
    const QAccessibleTableInterface* qts = QtsTable();
    return qts != nullptr ? qts->columnCount() : 0;
}

int ListViewAccessible::rowCount() const
{
    // Must come before the count is read, or rows whose layout is still put off would be missed.
    Settle();
    const QAccessibleTableInterface* qts = QtsTable();
    return qts != nullptr ? qts->rowCount() : 0;
}

int ListViewAccessible::selectedCellCount() const
{
    const QAccessibleTableInterface* qts = QtsTable();
    return qts != nullptr ? qts->selectedCellCount() : 0;
}

int ListViewAccessible::selectedColumnCount() const
{
    const QAccessibleTableInterface* qts = QtsTable();
    return qts != nullptr ? qts->selectedColumnCount() : 0;
}

int ListViewAccessible::selectedRowCount() const
{
    const QAccessibleTableInterface* qts = QtsTable();
    return qts != nullptr ? qts->selectedRowCount() : 0;
}

QList<QAccessibleInterface*> ListViewAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    if (const QAccessibleTableInterface* qts = QtsTable())
    {
        // Wrapped one by one, so a selected cell is the same object that cellAt gives for its
        // place.
        for (QAccessibleInterface* cell : qts->selectedCells())
        {
            cells.push_back(Ours(cell));
        }
    }
    return cells;
}

QList<int> ListViewAccessible::selectedColumns() const
{
    const QAccessibleTableInterface* qts = QtsTable();
    return qts != nullptr ? qts->selectedColumns() : QList<int>();
}

QList<int> ListViewAccessible::selectedRows() const
{
    const QAccessibleTableInterface* qts = QtsTable();
    return qts != nullptr ? qts->selectedRows() : QList<int>();
}

bool ListViewAccessible::isColumnSelected(int column) const
{
    return HasColumn(column) && QtsTable()->isColumnSelected(column);
}

bool ListViewAccessible::isRowSelected(int row) const
{
    return HasRow(row) && QtsTable()->isRowSelected(row);
}

bool ListViewAccessible::selectRow(int row)
{
    // A row out of range gives false and leaves the selection as it was; the other three selection
    // changes work alike.
    return HasRow(row) && QtsTable()->selectRow(row);
}

bool ListViewAccessible::selectColumn(int column)
{
    return HasColumn(column) && QtsTable()->selectColumn(column);
}

bool ListViewAccessible::unselectRow(int row)
{
    return HasRow(row) && QtsTable()->unselectRow(row);
}

bool ListViewAccessible::unselectColumn(int column)
{
    return HasColumn(column) && QtsTable()->unselectColumn(column);
}

// m_cells is left alone here: Ours checks on the next request whether a kept cell still fits its
// place.
void ListViewAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    if (QAccessibleTableInterface* qts = QtsTable())
    {
        qts->modelChange(event);
    }
}

QAccessibleTableInterface* ListViewAccessible::QtsTable() const
{
    QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->tableInterface() : nullptr;
}

// The rectangle is dropped; asking for it makes QTreeView carry out a layout it has put off, from
// which Qt's interface takes its rows. An empty model has no index to ask about.
void ListViewAccessible::Settle() const
{
    QTreeView* view = View();
    if (view != nullptr && view->model() != nullptr && view->model()->rowCount() > 0)
    {
        (void)view->visualRect(view->model()->index(0, 0));
    }
}

// The row must be within both Qt's count and the model's, since the two can differ while the view
// catches up with a change. True also means that QtsTable() is not null.
bool ListViewAccessible::HasRow(int row) const
{
    const QTreeView* view = View();
    return row >= 0 && QtsTable() != nullptr && row < rowCount() && view != nullptr &&
           view->model() != nullptr && row < view->model()->rowCount();
}

bool ListViewAccessible::HasColumn(int column) const
{
    return column >= 0 && column < columnCount();
}

// The count is checked as well, so that children 0 to kHeaders - 1 can be asked for.
bool ListViewAccessible::HeaderShown() const
{
    const QTreeView* view = View();
    const QAccessibleInterface* qts = Qts();
    return view != nullptr && !view->header()->isHidden() && qts != nullptr &&
           qts->childCount() >= kHeaders;
}

// Qt counts the header cells as a first row of children. Three rows of five columns with a header
// make 20 children, more than 15, so row 2, column 3 is (2 + 1) * 5 + 3 = 18; without the header
// it is 13. Call it after HasRow, as Qts() is not tested here.
int ListViewAccessible::ChildIndex(int row, int column) const
{
    const int columns = columnCount();
    const int headerRows = Qts()->childCount() > rowCount() * columns ? 1 : 0;
    return (row + headerRows) * columns + column;
}

// Gives the list's own object for one of Qt's, so that repeated requests for a place can return
// the same object. Null stays null, and what is neither a known header nor a table cell is passed
// on unchanged.
QAccessibleInterface* ListViewAccessible::Ours(QAccessibleInterface* cell) const
{
    if (cell == nullptr)
    {
        return nullptr;
    }
    if (cell->role() == QAccessible::ColumnHeader)
    {
        const QAccessibleInterface* qts = Qts();
        for (int column = 0; column < kHeaders && HeaderShown(); ++column)
        {
            // The column is found by comparing addresses with Qt's children; a header that matches
            // none is returned as it came.
            if (qts->child(column) == cell)
            {
                return m_headers[static_cast<std::size_t>(column)];
            }
        }
        return cell;
    }
    const QAccessibleTableCellInterface* qtsCell = cell->tableCellInterface();
    if (qtsCell == nullptr)
    {
        return cell;
    }
    // Qt's tree makes a new cell on every request; ours is kept for its place until a change
    // of the list moves another cell there.
    const std::pair place(qtsCell->rowIndex(), qtsCell->columnIndex());
    const auto known = m_cells.find(place);
    if (known != m_cells.end())
    {
        auto* ours =
            static_cast<ListCellAccessible*>(QAccessible::accessibleInterface(known->second));
        // A cell kept under (3, 1) that now reports row 4 no longer belongs there, so it is
        // dropped and a new one made for the cell just received.
        if (ours != nullptr && ours->isValid() && ours->rowIndex() == place.first &&
            ours->columnIndex() == place.second)
        {
            return ours;
        }
        // The id is read from the entry, so the cell is deleted before the entry is erased.
        QAccessible::deleteAccessibleInterface(known->second);
        m_cells.erase(known);
    }
    // Runs before the new cell is added, so the sweep looks at older cells alone.
    ForgetGoneCells();
    // uniqueId also registers Qt's cell if the cache does not hold it yet, which lets the wrapper
    // find it again by id. The const_cast is needed because the wrapper hands the list out as its
    // table.
    auto* ours =
        new ListCellAccessible(const_cast<ListViewAccessible&>(*this), QAccessible::uniqueId(cell));
    m_cells.emplace(place, QAccessible::registerAccessibleInterface(ours));
    return ours;
}

// Drops cells whose row is past the end or whose cell in Qt is gone, which no request for their
// place might ever clear. Below the threshold it returns at once, so most new cells cost no sweep.
void ListViewAccessible::ForgetGoneCells() const
{
    if (m_cells.size() < m_forgetAt)
    {
        return;
    }
    const int rows = rowCount();
    for (auto it = m_cells.begin(); it != m_cells.end();)
    {
        const QAccessibleInterface* ours = QAccessible::accessibleInterface(it->second);
        if (it->first.first >= rows || ours == nullptr || !ours->isValid())
        {
            QAccessible::deleteAccessibleInterface(it->second);
            it = m_cells.erase(it);
        }
        else
        {
            ++it;
        }
    }
    // Twice what is left: if 300 cells stay and kFirstForget is smaller than 600, the next sweep
    // waits for 600. A sweep that frees little is thus not repeated for each new cell.
    m_forgetAt = std::max<std::size_t>(kFirstForget, 2 * m_cells.size());
}

} // namespace vantorcl
