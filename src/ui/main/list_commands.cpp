#include "ui/main/list_commands.h"

#include <vector>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

#include "list/copied_rows.h"
#include "ui/runtime/display_text.h"

namespace vantorcl
{

namespace
{

constexpr const char* kCopyText = "Copy";

// The column (0 to 4) that Ctrl plus a digit key sorts by, or -1.
int SortKeyColumn(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & ~Qt::KeypadModifier & ~Qt::GroupSwitchModifier;
    if (modifiers != Qt::ControlModifier)
    {
        return -1;
    }
    const int column = key.key() - Qt::Key_1;
    return column >= 0 && column < static_cast<int>(kColumnCount) ? column : -1;
}

} // namespace

ListCommands::ListCommands(QTreeView& view, const ListModel& list)
    : QObject(&view), m_view(view), m_list(list)
{
    setObjectName(QStringLiteral("listCommands"));
    m_menu = new QMenu(&view);
    m_menu->setObjectName(QStringLiteral("listMenu"));
    m_menu->setAccessibleName(QStringLiteral("List commands"));
    m_copy = m_menu->addAction(QString::fromLatin1(kCopyText));
    m_copy->setObjectName(QStringLiteral("copyRows"));
    // Shown beside the item only: the list's key filter does the copying, so the key works
    // whether or not the menu was ever opened.
    m_copy->setShortcut(QKeySequence::Copy);
    m_copy->setShortcutContext(Qt::WidgetShortcut);
    m_copy->setShortcutVisibleInContextMenu(true);
    connect(m_copy, &QAction::triggered, this, &ListCommands::CopySelectedRows);

    m_view.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_view, &QWidget::customContextMenuRequested, this, &ListCommands::ShowContextMenu);
    m_view.installEventFilter(this);
}

QString ListCommands::SelectedRowsText() const
{
    std::vector<std::size_t> positions;
    if (const QItemSelectionModel* selection = m_view.selectionModel())
    {
        // The view's rows are the list's positions, one for one.
        for (const QItemSelectionRange& range : selection->selection())
        {
            for (int row = range.top(); row <= range.bottom(); ++row)
            {
                positions.push_back(static_cast<std::size_t>(row));
            }
        }
    }
    return FromCodePoints(CopiedRowsText(m_list, std::move(positions)));
}

// With nothing selected the clipboard keeps what it holds, as in other programs.
void ListCommands::CopySelectedRows() const
{
    const QItemSelectionModel* selection = m_view.selectionModel();
    if (selection == nullptr || !selection->hasSelection())
    {
        return;
    }
    QGuiApplication::clipboard()->setText(SelectedRowsText());
}

bool ListCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_view || event->type() != QEvent::KeyPress)
    {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy))
    {
        CopySelectedRows();
        return true;
    }
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)
    {
        // The desktop's other key for a context menu, beside the Menu key that Qt knows:
        // the menu opens at the current row.
        const QModelIndex current = m_view.currentIndex();
        ShowContextMenu(current.isValid() ? m_view.visualRect(current).center() : QPoint());
        return true;
    }
    if (const int column = SortKeyColumn(*key); column >= 0)
    {
        // The same signal a click on the header gives, so both take one path.
        emit m_view.header()->sectionClicked(column);
        return true;
    }
    return false;
}

void ListCommands::ShowContextMenu(const QPoint& position)
{
    m_copy->setEnabled(m_view.selectionModel() != nullptr &&
                       m_view.selectionModel()->hasSelection());
    m_menu->popup(m_view.viewport()->mapToGlobal(position));
    // With no item highlighted the menu tells assistive technologies nothing until a key
    // moves in it: a screen reader would stay silent. The first item is highlighted, so that
    // the menu is read as it opens.
    m_menu->setActiveAction(m_copy);
}

} // namespace vantorcl
