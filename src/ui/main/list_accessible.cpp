#include "ui/main/list_accessible.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHeaderView>
#include <QTreeView>

#include "data/rom_entry.h"
#include "ui/runtime/wrapped_accessible.h"

// Qt's item views give their header cells no actions and offer no hook to add one, and Qt
// 6.4's interface for a tree view trusts the rows and columns a request names. So the list's
// accessible interface is Qt's own, wrapped: the wrapper answers for the list, checks what
// each request names, and hands out header cells and cells of its own in front of Qt's;
// everything else is passed to Qt's interfaces as it is.

namespace vantorcl
{

namespace
{

constexpr int kHeaders = static_cast<int>(kColumnCount);

class ListAccessible;

// One column header: Qt's header cell, plus the press action.
class HeaderCellAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    HeaderCellAccessible(ListAccessible& list, int column) : m_list(list), m_column(column) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

private:
    QAccessibleInterface* Qts() const;

    ListAccessible& m_list;
    int m_column;
};

// A cell of the list: Qt's cell, held by its id (Qt deletes its cells when the list is
// refilled), whose column header is the list's own header cell.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    CellAccessible(ListAccessible& list, QAccessible::Id qtsId) : m_list(list), m_qtsId(qtsId) {}

    QAccessibleInterface* Qts() const { return QAccessible::accessibleInterface(m_qtsId); }
    const ListAccessible* List() const { return &m_list; }

    bool isValid() const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr && qts->isValid();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->text(t) : QString();
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (QAccessibleInterface* qts = Qts())
        {
            qts->setText(t, text);
        }
    }
    QRect rect() const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->rect() : QRect();
    }
    QAccessible::Role role() const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->role() : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->state() : QAccessible::State();
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
        {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->interface_cast(type) : nullptr;
    }

    bool isSelected() const override
    {
        const QAccessibleTableCellInterface* qts = QtsCell();
        return qts != nullptr && qts->isSelected();
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override
    {
        const QAccessibleTableCellInterface* qts = QtsCell();
        return qts != nullptr ? qts->columnIndex() : -1;
    }
    int rowIndex() const override
    {
        const QAccessibleTableCellInterface* qts = QtsCell();
        return qts != nullptr ? qts->rowIndex() : -1;
    }
    int columnExtent() const override
    {
        const QAccessibleTableCellInterface* qts = QtsCell();
        return qts != nullptr ? qts->columnExtent() : 0;
    }
    int rowExtent() const override
    {
        const QAccessibleTableCellInterface* qts = QtsCell();
        return qts != nullptr ? qts->rowExtent() : 0;
    }
    QAccessibleInterface* table() const override;

private:
    QAccessibleTableCellInterface* QtsCell() const
    {
        QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->tableCellInterface() : nullptr;
    }

    ListAccessible& m_list;
    QAccessible::Id m_qtsId;
};

// What a request for a cell that is not there gets, one per column (and one for a column
// that is not there either): no text, no place, no extent, not selected; its column header
// is still the column's.
class NoCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    NoCellAccessible(ListAccessible& list, int column) : m_list(list), m_column(column) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column < kHeaders ? m_column : -1; }
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 0; }
    int rowExtent() const override { return 0; }
    QAccessibleInterface* table() const override;

private:
    ListAccessible& m_list;
    int m_column;
};

// The list: Qt's interface for the view, with the header cells, the cells and the table
// above.
class ListAccessible final : public WrappedAccessible, public QAccessibleTableInterface
{
public:
    ListAccessible(QTreeView& view, QAccessibleInterface& qts) : WrappedAccessible(view, qts)
    {
        for (int column = 0; column <= kHeaders; ++column)
        {
            if (column < kHeaders)
            {
                auto* header = new HeaderCellAccessible(*this, column);
                m_headers[static_cast<std::size_t>(column)] = header;
                m_ownIds[static_cast<std::size_t>(column)] =
                    QAccessible::registerAccessibleInterface(header);
            }
            auto* none = new NoCellAccessible(*this, column);
            m_noCells[static_cast<std::size_t>(column)] = none;
            m_ownIds[kColumnCount + static_cast<std::size_t>(column)] =
                QAccessible::registerAccessibleInterface(none);
        }
    }
    ~ListAccessible() override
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
    ListAccessible(const ListAccessible&) = delete;
    ListAccessible& operator=(const ListAccessible&) = delete;

    QTreeView* View() const { return static_cast<QTreeView*>(Widget()); }

    // The column's header cell, when the header is shown.
    QAccessibleInterface* Header(int column) const
    {
        return column >= 0 && column < kHeaders && HeaderShown()
                   ? m_headers[static_cast<std::size_t>(column)]
                   : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? Ours(qts->focusChild()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? Ours(qts->childAt(x, y)) : nullptr;
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
        {
            return nullptr;
        }
        if (QAccessibleInterface* header = Header(index))
        {
            return header;
        }
        return Ours(Qts()->child(index));
    }
    int childCount() const override
    {
        Settle();
        return WrappedAccessible::childCount();
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int column = 0; column < kHeaders; ++column)
        {
            if (child == m_headers[static_cast<std::size_t>(column)])
            {
                return column;
            }
        }
        // Qt's interface reads any object as a cell of its own, so it is asked nothing here.
        const auto* cell = dynamic_cast<const CellAccessible*>(child);
        if (cell == nullptr || cell->List() != this || !cell->isValid() ||
            !HasRow(cell->rowIndex()) || !HasColumn(cell->columnIndex()))
        {
            return -1;
        }
        return ChildIndex(cell->rowIndex(), cell->columnIndex());
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface && QtsTable() != nullptr)
        {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return WrappedAccessible::interface_cast(type);
    }

    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (!HasRow(row) || !HasColumn(column))
        {
            return m_noCells[static_cast<std::size_t>(HasColumn(column) ? column : kHeaders)];
        }
        return Ours(QtsTable()->cellAt(row, column));
    }
    QAccessibleInterface* caption() const override
    {
        const QAccessibleTableInterface* qts = QtsTable();
        return qts != nullptr ? qts->caption() : nullptr;
    }
    QAccessibleInterface* summary() const override
    {
        const QAccessibleTableInterface* qts = QtsTable();
        return qts != nullptr ? qts->summary() : nullptr;
    }
    QString columnDescription(int column) const override
    {
        return HasColumn(column) ? QtsTable()->columnDescription(column) : QString();
    }
    QString rowDescription(int row) const override
    {
        return HasRow(row) ? QtsTable()->rowDescription(row) : QString();
    }
    int columnCount() const override
    {
        const QAccessibleTableInterface* qts = QtsTable();
        return qts != nullptr ? qts->columnCount() : 0;
    }
    int rowCount() const override
    {
        Settle();
        const QAccessibleTableInterface* qts = QtsTable();
        return qts != nullptr ? qts->rowCount() : 0;
    }
    int selectedCellCount() const override
    {
        const QAccessibleTableInterface* qts = QtsTable();
        return qts != nullptr ? qts->selectedCellCount() : 0;
    }
    int selectedColumnCount() const override
    {
        const QAccessibleTableInterface* qts = QtsTable();
        return qts != nullptr ? qts->selectedColumnCount() : 0;
    }
    int selectedRowCount() const override
    {
        const QAccessibleTableInterface* qts = QtsTable();
        return qts != nullptr ? qts->selectedRowCount() : 0;
    }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        if (const QAccessibleTableInterface* qts = QtsTable())
        {
            for (QAccessibleInterface* cell : qts->selectedCells())
            {
                cells.push_back(Ours(cell));
            }
        }
        return cells;
    }
    QList<int> selectedColumns() const override
    {
        const QAccessibleTableInterface* qts = QtsTable();
        return qts != nullptr ? qts->selectedColumns() : QList<int>();
    }
    QList<int> selectedRows() const override
    {
        const QAccessibleTableInterface* qts = QtsTable();
        return qts != nullptr ? qts->selectedRows() : QList<int>();
    }
    bool isColumnSelected(int column) const override
    {
        return HasColumn(column) && QtsTable()->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override
    {
        return HasRow(row) && QtsTable()->isRowSelected(row);
    }
    bool selectRow(int row) override { return HasRow(row) && QtsTable()->selectRow(row); }
    bool selectColumn(int column) override
    {
        return HasColumn(column) && QtsTable()->selectColumn(column);
    }
    bool unselectRow(int row) override { return HasRow(row) && QtsTable()->unselectRow(row); }
    bool unselectColumn(int column) override
    {
        return HasColumn(column) && QtsTable()->unselectColumn(column);
    }
    void modelChange(QAccessibleTableModelChangeEvent* event) override
    {
        if (QAccessibleTableInterface* qts = QtsTable())
        {
            qts->modelChange(event);
        }
    }

private:
    QAccessibleTableInterface* QtsTable() const
    {
        QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->tableInterface() : nullptr;
    }
    // Qt's interface counts the rows the view has laid out; a view lays out its rows only
    // when it next needs them (after a search, say), and until then would count none.
    void Settle() const
    {
        QTreeView* view = View();
        if (view != nullptr && view->model() != nullptr && view->model()->rowCount() > 0)
        {
            (void)view->visualRect(view->model()->index(0, 0));
        }
    }
    bool HasRow(int row) const
    {
        const QTreeView* view = View();
        return row >= 0 && QtsTable() != nullptr && row < rowCount() && view != nullptr &&
               view->model() != nullptr && row < view->model()->rowCount();
    }
    bool HasColumn(int column) const { return column >= 0 && column < columnCount(); }
    bool HeaderShown() const
    {
        const QTreeView* view = View();
        const QAccessibleInterface* qts = Qts();
        return view != nullptr && !view->header()->isHidden() && qts != nullptr &&
               qts->childCount() >= kHeaders;
    }
    // The child index of the cell in `row` and `column`: the header cells come first.
    int ChildIndex(int row, int column) const
    {
        const int columns = columnCount();
        const int headerRows = Qts()->childCount() > rowCount() * columns ? 1 : 0;
        return (row + headerRows) * columns + column;
    }
    // Qt's child `cell` as ours: a header cell as the list's own, a cell as our cell for its
    // row and column; anything else as it is.
    QAccessibleInterface* Ours(QAccessibleInterface* cell) const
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
        // Qt's tree makes a new cell on every request; ours is kept for its place until a
        // change of the list moves another cell there.
        const std::pair place(qtsCell->rowIndex(), qtsCell->columnIndex());
        const auto known = m_cells.find(place);
        if (known != m_cells.end())
        {
            auto* ours =
                static_cast<CellAccessible*>(QAccessible::accessibleInterface(known->second));
            if (ours != nullptr && ours->isValid() && ours->rowIndex() == place.first &&
                ours->columnIndex() == place.second)
            {
                return ours;
            }
            QAccessible::deleteAccessibleInterface(known->second);
            m_cells.erase(known);
        }
        ForgetGoneCells();
        auto* ours =
            new CellAccessible(const_cast<ListAccessible&>(*this), QAccessible::uniqueId(cell));
        m_cells.emplace(place, QAccessible::registerAccessibleInterface(ours));
        return ours;
    }
    // Our cells for rows the list no longer has, or whose Qt cells are gone, go too, now and
    // then.
    void ForgetGoneCells() const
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
        m_forgetAt = std::max<std::size_t>(kFirstForget, 2 * m_cells.size());
    }

    static constexpr std::size_t kFirstForget = 1024;

    std::array<HeaderCellAccessible*, kColumnCount> m_headers{};
    std::array<NoCellAccessible*, kColumnCount + 1> m_noCells{};
    std::array<QAccessible::Id, 2 * kColumnCount + 1> m_ownIds{};
    // Our cells by their rows and columns.
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
    mutable std::size_t m_forgetAt = kFirstForget;
};

QAccessibleInterface* HeaderCellAccessible::Qts() const
{
    const QAccessibleInterface* list = m_list.Qts();
    return list != nullptr ? list->child(m_column) : nullptr;
}

bool HeaderCellAccessible::isValid() const
{
    return m_list.isValid() && Qts() != nullptr;
}

QWindow* HeaderCellAccessible::window() const
{
    return m_list.window();
}

QAccessibleInterface* HeaderCellAccessible::parent() const
{
    return &m_list;
}

QString HeaderCellAccessible::text(QAccessible::Text t) const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->text(t) : QString();
}

QRect HeaderCellAccessible::rect() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->rect() : QRect();
}

QAccessible::State HeaderCellAccessible::state() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->state() : QAccessible::State();
}

void* HeaderCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
    {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QString HeaderCellAccessible::localizedActionDescription(const QString& name) const
{
    if (name == pressAction())
    {
        return QStringLiteral("Sort the list by this column, flipping the order");
    }
    return QString();
}

void HeaderCellAccessible::doAction(const QString& name)
{
    if (name != pressAction() || m_list.View() == nullptr)
    {
        return;
    }
    emit m_list.View()->header()->sectionClicked(m_column);
}

QStringList HeaderCellAccessible::keyBindingsForAction(const QString& name) const
{
    if (name != pressAction())
    {
        return {};
    }
    return {QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + m_column))
                .toString(QKeySequence::NativeText)};
}

QWindow* CellAccessible::window() const
{
    return m_list.window();
}

QAccessibleInterface* CellAccessible::parent() const
{
    return &m_list;
}

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const
{
    QAccessibleInterface* header = m_list.Header(columnIndex());
    return header != nullptr ? QList<QAccessibleInterface*>{header}
                             : QList<QAccessibleInterface*>();
}

QAccessibleInterface* CellAccessible::table() const
{
    return &m_list;
}

QWindow* NoCellAccessible::window() const
{
    return m_list.window();
}

QAccessibleInterface* NoCellAccessible::parent() const
{
    return &m_list;
}

QList<QAccessibleInterface*> NoCellAccessible::columnHeaderCells() const
{
    QAccessibleInterface* header = m_list.Header(m_column);
    return header != nullptr ? QList<QAccessibleInterface*>{header}
                             : QList<QAccessibleInterface*>();
}

QAccessibleInterface* NoCellAccessible::table() const
{
    return &m_list;
}

QAccessibleInterface* MakeListAccessible(QWidget& widget, QAccessibleInterface& qts)
{
    auto* view = qobject_cast<QTreeView*>(&widget);
    return view != nullptr ? new ListAccessible(*view, qts) : nullptr;
}

} // namespace

void UseListAccessible(QTreeView& view)
{
    UseOwnAccessible(view, &MakeListAccessible);
}

} // namespace vantorcl
