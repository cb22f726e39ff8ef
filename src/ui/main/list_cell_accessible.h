#pragma once

#include <QAccessible>

#include "ui/main/list_child_accessible.h"
#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{

// A cell of the list: Qt's cell, held by its id, whose column header is the list's own header
// cell.
class ListCellAccessible final : public ListChildAccessible, public QAccessibleTableCellInterface
{
public:
    ListCellAccessible(ListViewAccessible& list, QAccessible::Id qtsId)
        : ListChildAccessible(list), m_qtsId(qtsId)
    {
    }
    ~ListCellAccessible() override;
    ListCellAccessible(const ListCellAccessible&) = delete;
    ListCellAccessible& operator=(const ListCellAccessible&) = delete;

    // Null once Qt's cell has left the cache, so the result is tested after each lookup and not
    // kept between calls.
    QAccessibleInterface* Qts() const { return QAccessible::accessibleInterface(m_qtsId); }

    bool isValid() const override { return PassOn(Qts(), &QAccessibleInterface::isValid); }
    QString text(QAccessible::Text t) const override
    {
        return PassOn(Qts(), &QAccessibleInterface::text, t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        PassOn(Qts(), &QAccessibleInterface::setText, t, text);
    }
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        return PassOnOr(QAccessible::Cell, Qts(), &QAccessibleInterface::role);
    }
    QAccessible::State state() const override
    {
        return PassOn(Qts(), &QAccessibleInterface::state);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
        {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        return PassOn(Qts(), &QAccessibleInterface::interface_cast, type);
    }

    bool isSelected() const override
    {
        return PassOn(QtsCell(), &QAccessibleTableCellInterface::isSelected);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override
    {
        return PassOnOr(-1, QtsCell(), &QAccessibleTableCellInterface::columnIndex);
    }
    int rowIndex() const override
    {
        return PassOnOr(-1, QtsCell(), &QAccessibleTableCellInterface::rowIndex);
    }
    int columnExtent() const override
    {
        return PassOn(QtsCell(), &QAccessibleTableCellInterface::columnExtent);
    }
    int rowExtent() const override
    {
        return PassOn(QtsCell(), &QAccessibleTableCellInterface::rowExtent);
    }
    QAccessibleInterface* table() const override;

private:
    QAccessibleTableCellInterface* QtsCell() const
    {
        return PassOn(Qts(), &QAccessibleInterface::tableCellInterface);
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
