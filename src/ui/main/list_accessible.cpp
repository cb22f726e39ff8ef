#include "ui/main/list_accessible.h"

#include <QEvent>
#include <QMetaObject>
#include <QStringList>
#include <QTreeView>
#include <functional>
#include <utility>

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
// description, read with its first focus only, would go unheard. There the current row is
// announced instead, after the list's focus, which a screen reader reads out in its turn.
class FocusedRowTeller final : public QObject
{
public:
    explicit FocusedRowTeller(QTreeView& view) : QObject(&view), m_view(view)
    {
        setObjectName(QString::fromLatin1(kName));
        view.installEventFilter(this);
    }

    static constexpr const char* kName = "focusedRowTeller";
    std::function<void(const QString&)> m_announce;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_view && event->type() == QEvent::FocusIn)
        {
            // Qt tells of the list's focus right after this event is handled.
            QMetaObject::invokeMethod(this,
                                      m_focusedBefore ? &FocusedRowTeller::TellCurrentCell
                                                      : &FocusedRowTeller::AnnounceCurrentRow,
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
    // The row's texts, column by column, as a move to the row reads them.
    void AnnounceCurrentRow()
    {
        const QModelIndex current = m_view.currentIndex();
        if (!m_announce || !QAccessible::isActive() || !m_view.hasFocus() || !current.isValid())
        {
            return;
        }
        QStringList texts;
        const QAbstractItemModel* model = current.model();
        for (int column = 0; column < model->columnCount(); ++column)
        {
            texts.append(model->index(current.row(), column).data().toString());
        }
        m_announce(texts.join(QStringLiteral(", ")));
    }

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

void AnnounceRowAtFirstFocus(QTreeView& view, std::function<void(const QString&)> announce)
{
    // The teller has no meta-object of its own: found as an object, then checked.
    if (auto* teller = dynamic_cast<FocusedRowTeller*>(view.findChild<QObject*>(
            QString::fromLatin1(FocusedRowTeller::kName), Qt::FindDirectChildrenOnly)))
    {
        teller->m_announce = std::move(announce);
    }
}

} // namespace vantorcl
