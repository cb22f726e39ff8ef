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

QString ListViewAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description && m_descriptionTold)
    {
        return QString();
    }
    return WrappedAccessible::text(t);
}

QAccessibleInterface* ListViewAccessible::focusChild() const
{
    return Ours(WrappedAccessible::focusChild());
}

QAccessibleInterface* ListViewAccessible::childAt(int x, int y) const
{
    return Ours(WrappedAccessible::childAt(x, y));
}

QAccessibleInterface* ListViewAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
    {
        return nullptr;
    }
    if (QAccessibleInterface* header = Header(index))
    {
        return header;
    }
    return Ours(WrappedAccessible::child(index));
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
    if (!QtTakesRow(row) || !QtTakesColumn(column))
    {
        return m_noCells[static_cast<std::size_t>(HasColumn(column) ? column : kHeaders)];
    }
    return Ours(PassOn(QtsTable(), &QAccessibleTableInterface::cellAt, row, column));
}

QAccessibleInterface* ListViewAccessible::caption() const
{
    return PassOn(QtsTable(), &QAccessibleTableInterface::caption);
}

QAccessibleInterface* ListViewAccessible::summary() const
{
    return PassOn(QtsTable(), &QAccessibleTableInterface::summary);
}

QString ListViewAccessible::columnDescription(int column) const
{
    return QtTakesColumn(column)
               ? PassOn(QtsTable(), &QAccessibleTableInterface::columnDescription, column)
               : QString();
}

QString ListViewAccessible::rowDescription(int row) const
{
    return QtTakesRow(row) ? PassOn(QtsTable(), &QAccessibleTableInterface::rowDescription, row)
                           : QString();
}

int ListViewAccessible::columnCount() const
{
    return PassOn(QtsTable(), &QAccessibleTableInterface::columnCount);
}

int ListViewAccessible::rowCount() const
{
    Settle();
    return PassOn(QtsTable(), &QAccessibleTableInterface::rowCount);
}

int ListViewAccessible::selectedCellCount() const
{
    return PassOn(QtsTable(), &QAccessibleTableInterface::selectedCellCount);
}

int ListViewAccessible::selectedColumnCount() const
{
    return PassOn(QtsTable(), &QAccessibleTableInterface::selectedColumnCount);
}

int ListViewAccessible::selectedRowCount() const
{
    return PassOn(QtsTable(), &QAccessibleTableInterface::selectedRowCount);
}

QList<QAccessibleInterface*> ListViewAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (QAccessibleInterface* cell : PassOn(QtsTable(), &QAccessibleTableInterface::selectedCells))
    {
        cells.push_back(Ours(cell));
    }
    return cells;
}

QList<int> ListViewAccessible::selectedColumns() const
{
    return PassOn(QtsTable(), &QAccessibleTableInterface::selectedColumns);
}

QList<int> ListViewAccessible::selectedRows() const
{
    return PassOn(QtsTable(), &QAccessibleTableInterface::selectedRows);
}

bool ListViewAccessible::isColumnSelected(int column) const
{
    return QtTakesColumn(column) &&
           PassOn(QtsTable(), &QAccessibleTableInterface::isColumnSelected, column);
}

bool ListViewAccessible::isRowSelected(int row) const
{
    return QtTakesRow(row) && PassOn(QtsTable(), &QAccessibleTableInterface::isRowSelected, row);
}

bool ListViewAccessible::selectRow(int row)
{
    return QtTakesRow(row) && PassOn(QtsTable(), &QAccessibleTableInterface::selectRow, row);
}

bool ListViewAccessible::selectColumn(int column)
{
    return QtTakesColumn(column) &&
           PassOn(QtsTable(), &QAccessibleTableInterface::selectColumn, column);
}

bool ListViewAccessible::unselectRow(int row)
{
    return QtTakesRow(row) && PassOn(QtsTable(), &QAccessibleTableInterface::unselectRow, row);
}

bool ListViewAccessible::unselectColumn(int column)
{
    return QtTakesColumn(column) &&
           PassOn(QtsTable(), &QAccessibleTableInterface::unselectColumn, column);
}

void ListViewAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    PassOn(QtsTable(), &QAccessibleTableInterface::modelChange, event);
}

QAccessibleTableInterface* ListViewAccessible::QtsTable() const
{
    return PassOn(Qts(), &QAccessibleInterface::tableInterface);
}

void ListViewAccessible::Settle() const
{
#if VANTORCL_QT_ACCESSIBLE_FAULTS
    QTreeView* view = View();
    if (view != nullptr && view->model() != nullptr && view->model()->rowCount() > 0)
    {
        (void)view->visualRect(view->model()->index(0, 0));
    }
#endif
}

bool ListViewAccessible::QtTakesRow(int row) const
{
    return !VANTORCL_QT_ACCESSIBLE_FAULTS || HasRow(row);
}

bool ListViewAccessible::QtTakesColumn(int column) const
{
    return !VANTORCL_QT_ACCESSIBLE_FAULTS || HasColumn(column);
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

bool ListViewAccessible::HeaderShown() const
{
    const QTreeView* view = View();
    return view != nullptr && !view->header()->isHidden() &&
           WrappedAccessible::childCount() >= kHeaders;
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
        if (ours != nullptr && ours->isValid() && ours->rowIndex() == place.first &&
            ours->columnIndex() == place.second)
        {
#if VANTORCL_QT_ACCESSIBLE_FAULTS
            // Qt keeps every cell it makes in the accessibility cache for good; one made for
            // this request alone would stay there, one more at every request.
            if (ours->Qts() != cell)
            {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
            }
#endif
            return ours;
        }
        QAccessible::deleteAccessibleInterface(known->second);
        m_cells.erase(known);
    }
    ForgetGoneCells();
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
