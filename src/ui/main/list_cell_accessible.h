/*
 * Two kinds of table cell that the list hands out: one forwards to a cell of Qt's, the other gives
 * fixed answers for a place that holds no cell. The forwarding cell looks its id up in
 * QAccessible's cache on each request, so once Qt's cell is gone the answers fall back to empty
 * text, an empty rectangle, index -1 and extent 0. Both name the list as their table and ask it
 * for their column header, so a client that goes from cell to table or header stays among the
 * list's own objects.
 */
#pragma once

#include <QAccessible>

#include "ui/main/list_child_accessible.h"

namespace vantorcl
{

// A cell of the list: Qt's cell, held by its id (Qt deletes its cells when the list is
// refilled), whose column header is the list's own header cell.
class ListCellAccessible final : public ListChildAccessible, public QAccessibleTableCellInterface
{
public:
    ListCellAccessible(ListViewAccessible& list, QAccessible::Id qtsId)
        : ListChildAccessible(list), m_qtsId(qtsId)
    {
    }

    // Null once Qt's cell has left the cache, so the result is tested after each lookup and not
    // kept between calls.
    QAccessibleInterface* Qts() const { return QAccessible::accessibleInterface(m_qtsId); }

    // The list relies on this to tell a kept cell that can still answer from one whose cell in Qt
    // is gone.
    bool isValid() const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr && qts->isValid();
    }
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
    // The table cell interface must be this object, since Qt's would lead to Qt's own table and
    // header. Other interfaces come straight from Qt's cell.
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
    // Read afresh from Qt's cell, so the list can compare it with the place under which this cell
    // is kept; -1 matches no place.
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
    // Null in two cases: Qt's cell is gone, or it offers no table cell interface. The members
    // below the cast treat both alike.
    QAccessibleTableCellInterface* QtsCell() const
    {
        QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->tableCellInterface() : nullptr;
    }

    // An id rather than a pointer: a lookup of a deleted cell gives null, where a pointer would
    // dangle.
    QAccessible::Id m_qtsId;
};

// What a request for a cell that is not there gets, one per column (and one for a column
// that is not there either): no text, no place, no extent, not selected; its column header
// is still the column's.
class ListNoCellAccessible final : public ListChildAccessible, public QAccessibleTableCellInterface
{
public:
    // The list makes these for columns 0 to kHeaders, the last one for a column out of range.
    ListNoCellAccessible(ListViewAccessible& list, int column)
        : ListChildAccessible(list), m_column(column)
    {
    }

    // Valid without any cell of Qt's behind it, so one object can answer for its column whatever
    // the list holds.
    bool isValid() const override { return true; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    // Marked invisible to go with the empty rectangle, as there is nothing on the screen to point
    // at.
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
    int columnIndex() const override;
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 0; }
    int rowExtent() const override { return 0; }
    QAccessibleInterface* table() const override;

private:
    // Kept as given, even when it is kHeaders: the list then finds no header for it, and
    // columnIndex turns it into -1.
    int m_column;
};

} // namespace vantorcl
