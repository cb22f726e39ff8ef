#pragma once

#include <functional>
#include <memory>

#include <QMainWindow>

#include "list/list_model.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace vantorcl
{

class FormRuntime;
class MessagePresenter;
class ListViewControls;
class StatusPanels;
class RomListModel;

// The main window: the compatibility list, the search row under it, the status bar with
// its hints, and the File and Help menus.
//
// Constructing it loads it: it joins the runtime's loaded forms and runs the opening (the
// caption with the list version, then the list filled unless the settings say first run)
// before it is ever shown. The caller then shows it; the first show centres it. Closing it
// unloads every other loaded form, newest first, then itself (it is deleted once control
// returns to the event loop, so make it with new), and ends the program.
class Form2 final : public QMainWindow
{
    Q_OBJECT

public:
    using OpenWindowFn = std::function<void(QWidget* owner)>;

    explicit Form2(FormRuntime& runtime, QWidget* parent = nullptr);
    ~Form2() override;

    // The Help menu's windows: each function opens its window modal, owned by `owner`, and
    // returns when it is closed. Until they are set the menu items do nothing.
    void SetHelpWindows(OpenWindowFn openLegend, OpenWindowFn openAbout);

    // The list as the program's logic sees it.
    ListModel& List();
    // The same list as the view's model.
    RomListModel& Model();

    // Sizes the window so that its inside area (below the menu bar, status bar included) is
    // `width` by `height` twips.
    void ResizeInside(float width, float height);

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildStatusBar();
    void WatchMouseMoves();
    void Opening();

    void Relayout();
    void KeepShowAllOnScreen();

    // The commands. Each does nothing while a modal window blocks the main window: mouse and
    // keys cannot reach it then, and neither may a request that comes another way (an
    // assistive technology's "Press" on a button or a menu item).
    // Replaces the rows in one reset of the model: `change` makes it and raises its messages
    // through the presenter it is given, and they are shown once the reset has ended.
    void ReplaceRows(const std::function<void(MessagePresenter& messages)>& change);
    void ShowAll();
    void SearchForText();
    void ColumnClicked(int section);
    void ShowSortIndicator();
    void ExitProgram();
    void OpenHelpWindow(const OpenWindowFn& open);

    FormRuntime& m_runtime;
    QTreeView* m_listView = nullptr;
    QPushButton* m_command1 = nullptr;
    QLineEdit* m_searchText = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    StatusPanels* m_panelRow = nullptr;
    std::unique_ptr<ListViewControls> m_controls;
    RomListModel* m_model = nullptr;
    OpenWindowFn m_openLegend;
    OpenWindowFn m_openAbout;
    bool m_centred = false;
};

} // namespace vantorcl
