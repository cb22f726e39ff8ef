#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>

namespace vantorcl
{

class ListViewAccessible;

// One column header: Qt's header cell, plus the press action.
class ListHeaderCellAccessible final : public QAccessibleInterface,
                                       public QAccessibleActionInterface
{
public:
    ListHeaderCellAccessible(ListViewAccessible& list, int column) : m_list(list), m_column(column)
    {
    }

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

    ListViewAccessible& m_list;
    int m_column;
};

} // namespace vantorcl
