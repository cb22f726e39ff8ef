#include "ui/main/header_press_actions.h"

#include <array>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHeaderView>
#include <QPointer>
#include <QTreeView>

#include "data/rom_entry.h"

// Qt's item views give their header cells no actions and offer no hook to add one. So the
// list's accessible interface is Qt's own, wrapped: the wrapper answers for the list and
// hands out header cells of its own that add the press action; everything else is passed to
// Qt's interface as it is.

namespace vantorcl
{

namespace
{

constexpr const char* kMarker = "vantorclHeaderPressActions";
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

// The list: Qt's interface for the view, with the header cells above.
//
// Qt's interface and the header cells are held by their ids in the accessibility cache, not
// by pointer: when the application ends with the list still there (File, Exit leaves the
// window to the end), the cache deletes every interface it holds in no set order, so either
// may be gone before the wrapper.
class ListAccessible final : public QAccessibleInterface
{
public:
    ListAccessible(QTreeView& view, QAccessibleInterface& qts)
        : m_view(&view), m_qtsId(QAccessible::uniqueId(&qts))
    {
        for (int column = 0; column < kHeaders; ++column)
        {
            auto* header = new HeaderCellAccessible(*this, column);
            m_headers[static_cast<std::size_t>(column)] = header;
            m_headerIds[static_cast<std::size_t>(column)] =
                QAccessible::registerAccessibleInterface(header);
        }
    }
    ~ListAccessible() override
    {
        // An id the cache no longer holds is passed over.
        for (const QAccessible::Id id : m_headerIds)
        {
            QAccessible::deleteAccessibleInterface(id);
        }
        QAccessible::deleteAccessibleInterface(m_qtsId);
    }

    QTreeView* View() const { return m_view; }
    // Qt's interface for the view, or null once the cache has deleted it.
    QAccessibleInterface* Qts() const { return QAccessible::accessibleInterface(m_qtsId); }

    bool isValid() const override
    {
        const QAccessibleInterface* qts = Qts();
        return m_view != nullptr && qts != nullptr && qts->isValid();
    }
    QObject* object() const override { return m_view; }
    QWindow* window() const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->window() : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->relations(match)
                              : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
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
    QAccessibleInterface* parent() const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->parent() : nullptr;
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index >= 0 && index < kHeaders && HeaderShown())
        {
            return m_headers[static_cast<std::size_t>(index)];
        }
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->child(index) : nullptr;
    }
    int childCount() const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->childCount() : 0;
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
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->indexOfChild(child) : -1;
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
        return qts != nullptr ? qts->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        const QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->state() : QAccessible::State();
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->interface_cast(type) : nullptr;
    }

private:
    bool HeaderShown() const
    {
        const QAccessibleInterface* qts = Qts();
        return m_view != nullptr && !m_view->header()->isHidden() && qts != nullptr &&
               qts->childCount() >= kHeaders;
    }
    // Qt's header cell `cell` as ours; any other child as it is.
    QAccessibleInterface* Ours(QAccessibleInterface* cell) const
    {
        if (cell != nullptr && cell->role() == QAccessible::ColumnHeader && HeaderShown())
        {
            const QAccessibleInterface* qts = Qts();
            for (int column = 0; column < kHeaders; ++column)
            {
                if (qts->child(column) == cell)
                {
                    return m_headers[static_cast<std::size_t>(column)];
                }
            }
        }
        return cell;
    }

    QPointer<QTreeView> m_view;
    QAccessible::Id m_qtsId;
    std::array<HeaderCellAccessible*, kColumnCount> m_headers{};
    std::array<QAccessible::Id, kColumnCount> m_headerIds{};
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

// Set while Qt's own interface for a marked view is made, so that this factory lets Qt's
// answer.
bool g_makingQts = false;

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    auto* view = qobject_cast<QTreeView*>(object);
    if (g_makingQts || view == nullptr || className != QLatin1String("QTreeView") ||
        !view->property(kMarker).toBool())
    {
        return nullptr;
    }
    g_makingQts = true;
    QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(view);
    g_makingQts = false;
    if (qts == nullptr)
    {
        return nullptr;
    }
    return new ListAccessible(*view, *qts);
}

} // namespace

void OfferHeaderPressActions(QTreeView& view)
{
    static const bool installed = []
    {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
    view.setProperty(kMarker, true);
}

} // namespace vantorcl
