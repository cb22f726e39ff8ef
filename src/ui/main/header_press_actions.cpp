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
class ListAccessible final : public QAccessibleInterface
{
public:
    ListAccessible(QTreeView& view, QAccessibleInterface& qts) : m_view(&view), m_qts(qts)
    {
        for (int column = 0; column < kHeaders; ++column)
        {
            m_headers[static_cast<std::size_t>(column)] = new HeaderCellAccessible(*this, column);
        }
    }
    ~ListAccessible() override
    {
        for (HeaderCellAccessible* header : m_headers)
        {
            if (QAccessible::Id id = QAccessible::uniqueId(header))
            {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(&m_qts));
    }

    QTreeView* View() const { return m_view; }
    QAccessibleInterface& Qts() const { return m_qts; }

    bool isValid() const override { return m_view != nullptr && m_qts.isValid(); }
    QObject* object() const override { return m_qts.object(); }
    QWindow* window() const override { return m_qts.window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return m_qts.relations(match);
    }
    QAccessibleInterface* focusChild() const override { return Ours(m_qts.focusChild()); }
    QAccessibleInterface* childAt(int x, int y) const override { return Ours(m_qts.childAt(x, y)); }
    QAccessibleInterface* parent() const override { return m_qts.parent(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index >= 0 && index < kHeaders && HeaderShown())
        {
            return m_headers[static_cast<std::size_t>(index)];
        }
        return m_qts.child(index);
    }
    int childCount() const override { return m_qts.childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int column = 0; column < kHeaders; ++column)
        {
            if (child == m_headers[static_cast<std::size_t>(column)])
            {
                return column;
            }
        }
        return m_qts.indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override { return m_qts.text(t); }
    void setText(QAccessible::Text t, const QString& text) override { m_qts.setText(t, text); }
    QRect rect() const override { return m_qts.rect(); }
    QAccessible::Role role() const override { return m_qts.role(); }
    QAccessible::State state() const override { return m_qts.state(); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return m_qts.interface_cast(type);
    }

private:
    bool HeaderShown() const
    {
        return m_view != nullptr && !m_view->header()->isHidden() && m_qts.childCount() >= kHeaders;
    }
    // Qt's header cell `cell` as ours; any other child as it is.
    QAccessibleInterface* Ours(QAccessibleInterface* cell) const
    {
        if (cell != nullptr && cell->role() == QAccessible::ColumnHeader && HeaderShown())
        {
            for (int column = 0; column < kHeaders; ++column)
            {
                if (m_qts.child(column) == cell)
                {
                    return m_headers[static_cast<std::size_t>(column)];
                }
            }
        }
        return cell;
    }

    QPointer<QTreeView> m_view;
    QAccessibleInterface& m_qts;
    std::array<HeaderCellAccessible*, kColumnCount> m_headers{};
};

QAccessibleInterface* HeaderCellAccessible::Qts() const
{
    return m_list.Qts().child(m_column);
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
