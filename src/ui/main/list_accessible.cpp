#include "ui/main/list_accessible.h"

#include <QEvent>
#include <QMetaObject>
#include <QTreeView>

#include "ui/main/list_view_accessible.h"
#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{

namespace
{

QAccessibleInterface* MakeListAccessible(QWidget& widget, QAccessibleInterface& qts)
{
    auto* view = qobject_cast<QTreeView*>(&widget);
    return view != nullptr ? new ListViewAccessible(*view, qts) : nullptr;
}

// Qt tells assistive technologies of the list's focus, but of its current row only when the
// row changes: coming back to the list (Tab, a box or the menu closed), a screen reader would
// read the list's name and nothing of where the user is. Once the list's own focus is told,
// the current cell is told to have the focus too, as a move to it is. Not at the first focus:
// a screen reader passes over a focus that a newer one follows (Orca does), and the list's
// description, read with its first focus only, would go unheard.
class FocusedRowTeller final : public QObject
{
public:
    explicit FocusedRowTeller(QTreeView& view) : QObject(&view), m_view(view)
    {
        view.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_view && event->type() == QEvent::FocusIn && m_focusedBefore)
        {
            // Qt tells of the list's focus right after this event is handled.
            QMetaObject::invokeMethod(this, &FocusedRowTeller::TellCurrentCell,
                                      Qt::QueuedConnection);
        }
        else if (watched == &m_view && event->type() == QEvent::FocusOut)
        {
            m_focusedBefore = true;
            if (auto* list = dynamic_cast<ListViewAccessible*>(
                    QAccessible::queryAccessibleInterface(&m_view)))
            {
                list->DescriptionTold();
            }
        }
        return false;
    }

private:
    void TellCurrentCell()
    {
        const QModelIndex current = m_view.currentIndex();
        if (!QAccessible::isActive() || !m_view.hasFocus() || !current.isValid())
        {
            return;
        }
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&m_view);
        QAccessibleTableInterface* table = list != nullptr ? list->tableInterface() : nullptr;
        QAccessibleInterface* cell =
            table != nullptr ? table->cellAt(current.row(), current.column()) : nullptr;
        const int index = cell != nullptr ? list->indexOfChild(cell) : -1;
        if (index < 0)
        {
            return;
        }
        QAccessibleEvent focus(&m_view, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }

    QTreeView& m_view;
    bool m_focusedBefore = false;
};

} // namespace

void UseListAccessible(QTreeView& view)
{
    UseOwnAccessible(view, &MakeListAccessible);
    new FocusedRowTeller(view);
}

} // namespace vantorcl
