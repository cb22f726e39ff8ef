#pragma once

#include <QAccessible>

namespace vantorcl
{

class ListViewAccessible;

// What the list hands out in front of Qt's own children (a header cell, a cell, the stand-in
// for a cell that is not there): its parent is the list, it has no object and no children.
class ListChildAccessible : public QAccessibleInterface
{
public:
    explicit ListChildAccessible(ListViewAccessible& list) : m_list(list) {}

    ListViewAccessible& List() const { return m_list; }

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    ListViewAccessible& m_list;
};

} // namespace vantorcl
