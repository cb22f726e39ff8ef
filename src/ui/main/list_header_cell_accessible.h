#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>

#include "ui/main/list_child_accessible.h"

namespace vantorcl
{

// One column header: Qt's header cell, plus the press action.
class ListHeaderCellAccessible final : public ListChildAccessible, public QAccessibleActionInterface
{
public:
    ListHeaderCellAccessible(ListViewAccessible& list, int column)
        : ListChildAccessible(list), m_column(column)
    {
    }
    ~ListHeaderCellAccessible() override;
    ListHeaderCellAccessible(const ListHeaderCellAccessible&) = delete;
    ListHeaderCellAccessible& operator=(const ListHeaderCellAccessible&) = delete;

    bool isValid() const override;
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
    // Null when the list's interface from Qt is gone or has no such child; looked up for each
    // call.
    QAccessibleInterface* Qts() const;

    int m_column;
    // Qt's header cell, by its id: asked for once and kept, as Qt's tree makes a new one at
    // every request.
    mutable QAccessible::Id m_qtsId = 0;
};

} // namespace vantorcl
