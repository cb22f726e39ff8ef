#include "ui/main/form2.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTreeView>

#include "data/settings.h"
#include "list/column_sort.h"
#include "list/full_load.h"
#include "list/keyword_search.h"
#include "list/relayout.h"
#include "list/start_column_widths.h"
#include "list/status_hints.h"
#include "ui/main/accessible_names.h"
#include "ui/main/announcements.h"
#include "ui/main/form2_design.h"
#include "ui/main/held_messages.h"
#include "ui/main/list_accessible.h"
#include "ui/main/list_commands.h"
#include "ui/main/list_header.h"
#include "ui/main/list_view_controls.h"
#include "ui/main/rom_list_model.h"
#include "ui/main/search_box_accessible.h"
#include "ui/main/status_panels.h"
#include "ui/runtime/app_pictures.h"
#include "ui/runtime/busy_cursor.h"
#include "ui/runtime/design_font.h"
#include "ui/runtime/display_text.h"
#include "ui/runtime/enter_clicks.h"
#include "ui/runtime/form_runtime.h"
#include "ui/runtime/menu_bar_keys.h"
#include "ui/runtime/modal_block.h"
#include "ui/runtime/twips.h"
#include "ui/runtime/twips_geometry.h"
#include "ui/runtime/window_placement.h"
#include "ui/runtime/window_title.h"
#include "ui/runtime/x11_window_manager.h"

namespace vantorcl
{

namespace
{

QPushButton* MakeButton(std::string_view caption, const char* name, const ControlPlace& place,
                        QWidget* parent)
{
    auto* button = new QPushButton(DisplayText(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(TwipsRect(place));
    // Enter in the search box must not press a button; Enter on the button itself does.
    button->setAutoDefault(false);
    button->setDefault(false);
    ClickOnEnter(*button);
    return button;
}

// The list as the window shows it: a table of rows without a tree, which sorts only as the
// list's own column sort does.
QTreeView* MakeListView(QWidget* inside)
{
    auto* list = new QTreeView(inside);
    // Before anything about the list reaches assistive technologies.
    UseListAccessible(*list);
    list->setObjectName(QStringLiteral("ListView"));
    list->setHeader(new ListHeader(list));
    list->setGeometry(TwipsRect(kListViewPlace));
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    // Sorting belongs to the list; a header click goes to the column sort.
    list->setSortingEnabled(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be selected (Shift and Ctrl clicks, Ctrl+A), to be copied.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setAccessibleName(DisplayText(kListName));
    list->setAccessibleDescription(DisplayText(kListDescription));

    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    // A column may be dragged down to nothing.
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Interactive);
    {
        // The designed widths leave "Playability Level" a few pixels short in most faces;
        // a slightly narrower header face fits every header text.
        QFont font = header->font();
        font.setStretch(QFont::SemiCondensed);
        header->setFont(font);
    }
    return list;
}

QAction* MakeItem(QMenu* menu, std::string_view text, const char* name)
{
    QAction* action = menu->addAction(DisplayText(text));
    action->setObjectName(QString::fromLatin1(name));
    // Keep every item where the menus put it; some platforms would move "Exit" and "About"
    // items into an application menu.
    action->setMenuRole(QAction::NoRole);
    return action;
}

} // namespace

Form2::Form2(FormRuntime& runtime, QWidget* parent) : QMainWindow(parent), m_runtime(runtime)
{
    setObjectName(QStringLiteral("Form2"));
    m_runtime.Forms().Add(this);
    setWindowIcon(AppIcon());
    UseDesignFont(*this);
    BuildControls();
    BuildStatusBar();
    BuildMenus();
    WatchMouseMoves();
    ResizeInside(kInsideWidth, kInsideHeight);
    m_listView->setFocus(Qt::OtherFocusReason);
    // Asked now, the window manager's answer is in by the time the opening has run and the
    // window is centred by its frame.
    RequestFrameExtents(*this);

    Opening();
}

Form2::~Form2() = default;

void Form2::SetHelpWindows(OpenWindowFn openLegend, OpenWindowFn openAbout)
{
    m_openLegend = std::move(openLegend);
    m_openAbout = std::move(openAbout);
}

ListModel& Form2::List()
{
    return m_model->List();
}

RomListModel& Form2::Model()
{
    return *m_model;
}

void Form2::BuildControls()
{
    auto* inside = new QWidget(this);
    inside->setObjectName(QStringLiteral("insideArea"));
    setCentralWidget(inside);

    m_listView = MakeListView(inside);
    connect(m_listView->header(), &QHeaderView::sectionClicked, this, &Form2::ColumnClicked);

    m_command1 = MakeButton(kShowAllCaption, "Command1", kCommand1Place, inside);
    m_command1->setAccessibleDescription(DisplayText(kShowAllDescription));
    connect(m_command1, &QPushButton::clicked, this, &Form2::ShowAll);

    m_searchText = new QLineEdit(inside);
    // Before anything about the box reaches assistive technologies.
    UseSearchBoxAccessible(*m_searchText);
    m_searchText->setObjectName(QStringLiteral("searchtext"));
    m_searchText->setGeometry(TwipsRect(kSearchTextPlace));
    {
        // The box is filled with the colour of the controls around it.
        QPalette palette = m_searchText->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        m_searchText->setPalette(palette);
    }

    m_label1 = new QLabel(DisplayText(kSearchLabelCaption), inside);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(TwipsRect(kLabel1Place));
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->setFocusPolicy(Qt::NoFocus);
    // The label names the box, for screen readers too; with no & in the caption it gives no
    // access key.
    m_label1->setBuddy(m_searchText);
    m_searchText->setAccessibleName(DisplayText(kSearchLabelCaption));
    m_searchText->setAccessibleDescription(DisplayText(kSearchBoxDescription));
    {
        // The designed face is a symbol font few systems have; the system face, bold, at
        // the designed size reads the same.
        QFont font = m_label1->font();
        font.setPointSize(kSearchLabelPointSize);
        font.setBold(true);
        m_label1->setFont(font);
    }

    m_command2 = MakeButton(kOkCaption, "Command2", kCommand2Place, inside);
    m_command2->setAccessibleDescription(DisplayText(kOkDescription));
    connect(m_command2, &QPushButton::clicked, this, &Form2::SearchForText);

    setTabOrder(m_listView, m_command1);
    setTabOrder(m_command1, m_searchText);
    setTabOrder(m_searchText, m_command2);
}

void Form2::BuildStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setFixedHeight(TwipsToPixels(kStatusBarHeight));
    // A narrow window cuts the panels off instead of refusing to get narrower.
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    bar->setAccessibleName(DisplayText(kStatusBarName));
    if (auto* grip = bar->findChild<QSizeGrip*>())
    {
        grip->setAccessibleName(DisplayText(kSizeGripName));
    }
    setStatusBar(bar);

    m_panel1 = new QLabel(bar);
    m_panel1->setObjectName(QStringLiteral("panel1"));
    m_panel2 = new QLabel(bar);
    m_panel2->setObjectName(QStringLiteral("panel2"));
    auto* panelRow = new StatusPanels(bar);
    m_panelRow = panelRow;
    QLabel* panels[] = {m_panel1, m_panel2};
    for (std::size_t i = 0; i < 2; ++i)
    {
        QLabel* panel = panels[i];
        panel->setMinimumWidth(TwipsToPixels(kPanelWidths[i]));
        // The list version comes from the settings file: shown as it reads, never as markup.
        panel->setTextFormat(Qt::PlainText);
        panel->setFocusPolicy(Qt::NoFocus);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setContentsMargins(2, 0, 2, 0);
        panel->setAccessibleName(PanelAccessibleName(i, QString()));
        panel->setAccessibleDescription(DisplayText(kPanelDescriptions[i]));
        panelRow->AddPanel(panel);
    }
    bar->addWidget(panelRow, 1);

    m_controls = std::make_unique<ListViewControls>(*m_listView, *m_panel1, *m_panel2,
                                                    [panelRow](const QString& hint)
                                                    { panelRow->Announce(hint); });
    AnnounceRowAtFirstFocus(*m_listView,
                            [panelRow](const QString& row) { panelRow->Announce(row); });
    m_model = new RomListModel(*m_controls, this);
    m_listView->setModel(m_model);
    // A reset replaces the rows (Show All, a search): the new ones show from the first, as
    // in a list just emptied, not from where the old ones were scrolled to.
    connect(m_model, &QAbstractItemModel::modelReset, m_listView, &QAbstractItemView::scrollToTop);
    SetStartColumnWidths(List());
    new ListCommands(*m_listView, List());
}

void Form2::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setAccessibleName(DisplayText(kMenuBarName));
    UseMenuBarKeys(*bar);
    QMenu* file = bar->addMenu(DisplayText(kFileMenuText));
    file->setObjectName(QStringLiteral("mnufile"));
    file->setAccessibleName(file->title());
    connect(MakeItem(file, kExitItemText, "mnuexitprogram"), &QAction::triggered, this,
            &Form2::ExitProgram);

    QMenu* help = bar->addMenu(DisplayText(kHelpMenuText));
    help->setObjectName(QStringLiteral("mnuhelp"));
    help->setAccessibleName(help->title());
    connect(MakeItem(help, kLegendItemText, "mnuaboutpl"), &QAction::triggered, this,
            [this] { OpenHelpWindow(m_openLegend); });
    connect(MakeItem(help, kAboutItemText, "MnuAboutCL"), &QAction::triggered, this,
            [this] { OpenHelpWindow(m_openAbout); });
}

void Form2::WatchMouseMoves()
{
    // The list's rows and its header both count as the list.
    QWidget* watched[] = {m_command1, m_searchText, m_listView->viewport(),
                          m_listView->header()->viewport()};
    for (QWidget* widget : watched)
    {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    m_listView->setMouseTracking(true);
    m_listView->header()->setMouseTracking(true);
}

void Form2::Opening()
{
    const auto& dir = m_runtime.ProgramDirectory();
    SetLiteralWindowTitle(*this, DisplayText(std::string(kCaptionPrefix) + ReadListVersion(dir)));
    if (ShouldFillListAtOpening(dir))
    {
        ReplaceRows([&](MessagePresenter& messages) { LoadAllRoms(List(), dir, messages); });
    }
}

void Form2::ResizeInside(float width, float height)
{
    const int pixelWidth = TwipsToPixels(width);
    int menuHeight = 0;
    if (QMenuBar* bar = menuBar(); bar != nullptr && !bar->isHidden() && !bar->isNativeMenuBar())
    {
        menuHeight = bar->heightForWidth(pixelWidth);
        if (menuHeight < 0)
        {
            menuHeight = bar->sizeHint().height();
        }
    }
    resize(pixelWidth, menuHeight + TwipsToPixels(height));
}

void Form2::setVisible(bool visible)
{
    if (visible && !m_centred)
    {
        m_centred = true;
        CentreOnScreen(*this);
        KeepShowAllOnScreen();
    }
    QMainWindow::setVisible(visible);
    if (visible)
    {
        Relayout();
    }
}

void Form2::KeepShowAllOnScreen()
{
    // Show All stands where it was designed wherever a window of the designed width fits on
    // the screen. On a screen too narrow for that (a small one at 200 %) the widest window
    // it holds would cut the button off for good, so it moves left by what is missing,
    // keeping its designed distance from the right edge, but never over OK.
    const float room = PixelsToTwips(RoomOnScreen(*this).width());
    const float fromRightEdge = kInsideWidth - kCommand1Place.left;
    // As far from OK as OK stands from the search box.
    const float gap = kCommand2Place.left - (kSearchTextPlace.left + kSearchTextPlace.width);
    const float besideOk = kCommand2Place.left + kCommand2Place.width + gap;
    const float left = std::max(besideOk, std::min(kCommand1Place.left, room - fromRightEdge));
    m_command1->move(TwipsToPixels(left), m_command1->y());
}

bool Form2::event(QEvent* event)
{
    // The panels show only the hints; menu items would otherwise write their status tips
    // over them.
    if (event->type() == QEvent::StatusTip)
    {
        return true;
    }
    return QMainWindow::event(event);
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
    {
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == m_command1)
    {
        ShowShowAllHint(List());
    }
    else if (watched == m_searchText)
    {
        ShowSearchBoxHint(List());
    }
    else
    {
        // x in the list's content, from where its first column starts, on the rows and on
        // the header alike: scrolled sideways, the column under the pointer is the one that
        // shows there, so the part scrolled out of view on the left counts too.
        const auto* widget = static_cast<QWidget*>(watched);
        const QPointF inList =
            widget->mapTo(m_listView, static_cast<QMouseEvent*>(event)->position());
        const double x = inList.x() - m_listView->viewport()->x() + m_listView->header()->offset();
        ShowListHint(List(), m_runtime.ProgramDirectory(), PixelsToTwips(x));
    }
    return false;
}

void Form2::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Relayout();
}

void Form2::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_runtime.Ending())
    {
        return;
    }
    // From the newest down to number 1, so the numbers still to come stay valid while
    // forms leave the list; number 0 is this window.
    LoadedForms& forms = m_runtime.Forms();
    auto i = static_cast<std::int16_t>(forms.Count() - 1);
    while (i >= 1)
    {
        forms.Unload(forms.At(i));
        i = static_cast<std::int16_t>(i - 1);
    }
    forms.Unload(this);
    m_runtime.EndProgram();
}

void Form2::Relayout()
{
    const QWidget* inside = centralWidget();
    const float outerWidth = PixelsToTwips(inside->width()) + kFrameAllowanceWidth;
    const float outerHeight =
        PixelsToTwips(inside->height() + statusBar()->height()) + kFrameAllowanceHeight;
    ApplyRelayout(PlanRelayout(outerHeight, outerWidth), List(),
                  [this](RelayoutTarget target, float top)
                  {
                      QWidget* control = nullptr;
                      switch (target)
                      {
                      case RelayoutTarget::Command1Top:
                          control = m_command1;
                          break;
                      case RelayoutTarget::Label1Top:
                          control = m_label1;
                          break;
                      case RelayoutTarget::SearchTextTop:
                          control = m_searchText;
                          break;
                      default:
                          control = m_command2;
                          break;
                      }
                      control->move(control->x(), TwipsToPixels(top));
                  });
}

void Form2::ReplaceRows(const std::function<void(MessagePresenter& messages)>& change)
{
    HeldMessages held(m_runtime.Messages());
    {
        const RomListModel::Batch batch(*m_model, RomListModel::Announce::Reset);
        change(held);
    }
    held.ShowHeld();
}

void Form2::ShowAll()
{
    if (BlockedByModalWindow(*this))
    {
        return;
    }
    const BusyCursor busy;
    ReplaceRows(
        [this](MessagePresenter& messages)
        {
            List().ClearItems();
            LoadAllRoms(List(), m_runtime.ProgramDirectory(), messages);
        });
    m_panelRow->Announce(ShownRowsAnnouncement(m_model->rowCount()));
}

void Form2::SearchForText()
{
    if (BlockedByModalWindow(*this))
    {
        return;
    }
    const BusyCursor busy;
    // The keyword is the typed text itself, in UTF-8; the search reads each name as it is
    // shown, whichever encoding its line has.
    const std::string keyword = m_searchText->text().toStdString();
    bool searched = false;
    ReplaceRows(
        [&](MessagePresenter& messages)
        { searched = RunSearchCommand(List(), m_runtime.ProgramDirectory(), keyword, messages); });
    // A refused search leaves the rows as they were: there is no new count to tell.
    if (searched)
    {
        m_panelRow->Announce(ShownRowsAnnouncement(m_model->rowCount()));
    }
}

void Form2::ColumnClicked(int section)
{
    if (BlockedByModalWindow(*this))
    {
        return;
    }
    {
        const BusyCursor busy;
        const RomListModel::Batch batch(*m_model, RomListModel::Announce::Layout);
        SortByColumn(List(), section + 1);
    }
    ShowSortIndicator();
    const QAbstractItemModel& rows = *m_model;
    m_panelRow->Announce(SortAnnouncement(
        rows.headerData(List().SortKey(), Qt::Horizontal).toString(), List().SortOrder() == 1,
        rows.rowCount() > 0 ? rows.index(0, 0).data().toString() : QString()));
}

void Form2::ShowSortIndicator()
{
    QHeaderView* header = m_listView->header();
    header->setSortIndicatorShown(List().Sorted());
    header->setSortIndicator(List().SortKey(),
                             List().SortOrder() == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void Form2::ExitProgram()
{
    if (BlockedByModalWindow(*this))
    {
        return;
    }
    m_runtime.EndProgram();
}

void Form2::OpenHelpWindow(const OpenWindowFn& open)
{
    if (BlockedByModalWindow(*this))
    {
        return;
    }
    if (open)
    {
        open(this);
    }
}

} // namespace vantorcl
