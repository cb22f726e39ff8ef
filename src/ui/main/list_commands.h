#pragma once

#include <QObject>
#include <QString>

#include "list/list_model.h"

class QAction;
class QMenu;
class QTreeView;

namespace vantorcl
{

// The main window's list from the keyboard and its context menu:
// - Ctrl+C, and "Copy" in the list's context menu, put the selected rows on the clipboard
//   (one line per row in the order shown, the five texts separated by tabs); Shift+F10
//   opens that menu as the Menu key does;
// - Ctrl+1 to Ctrl+5 do what a click on the header of column 1 to 5 does.
// The list's own keys (arrows, Ctrl+A, typing a name's first letters) stay as they are.
class ListCommands final : public QObject
{
    Q_OBJECT

public:
    // `list` is the list that `view` shows, row for row; both outlive this.
    ListCommands(QTreeView& view, const ListModel& list);

    // The text the selected rows give on the clipboard.
    QString SelectedRowsText() const;
    // Puts that text on the clipboard; with nothing selected the clipboard keeps its text.
    void CopySelectedRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowContextMenu(const QPoint& position);

    QTreeView& m_view;
    const ListModel& m_list;
    QMenu* m_menu = nullptr;
    QAction* m_copy = nullptr;
};

} // namespace vantorcl
