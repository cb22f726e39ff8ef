// The main window's commands and lifetime, driven through its real widgets: the opening,
// Show All, OK, Enter in the search box, header clicks, the Help items, Exit and closing.
#include <string>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "list/message_presenter.h"
#include "tests/support/numbered_roms.h"
#include "tests/ui/main/form2_fixture.h"
#include "ui/main/rom_list_model.h"

namespace vantorcl::testing
{
namespace
{

using Names = std::vector<QString>;

// These names stand in the order of kFourRoms in the fixture, so a row number here is also a row
// of the freshly filled model. Sorted without regard to case they would run alpha, Bravo, Charlie,
// Delta, so a list sorted by mistake can't pass for file order.
const Names kFileOrder = {"Delta Run (U)", "alpha quest (E)", "Charlie_Cup (J)", "Bravo Bay (U)"};

using CommandsTest = Form2Test;

TEST_F(CommandsTest, OpensWithTheListFilledInFileOrder)
{
    Open();
    EXPECT_EQ(ShownNames(), kFileOrder);
    const QAbstractItemModel* model = ListView().model();
    // Row 3 is Bravo Bay, whose info section is written [BravoBay(U)]. The value arrives only if
    // the blank in the ROM name is dropped for the lookup.
    EXPECT_EQ(model->index(3, 1).data().toString(), "PLYLX");
    EXPECT_EQ(model->index(3, 4).data().toString(), ""); // no COMMENT in its section
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CommandsTest, FirstRunOpensEmptyAndShowAllFillsIt)
{
    // The settings have to be written before Open, because constructing the window runs the
    // opening that reads them. With firstime at 1 the opening leaves the list empty, and the click
    // on Command1 does the first load.
    WriteSettings("2.07", "1");
    Open();
    EXPECT_TRUE(ShownNames().empty());
    EXPECT_EQ(form->windowTitle(), "Vantor compatibility List Version 2.07");
    QTest::mouseClick(&Button("Command1"), Qt::LeftButton);
    EXPECT_EQ(ShownNames(), kFileOrder);
}

TEST_F(CommandsTest, WithoutAVersionTheCaptionEndsInItsBlank)
{
    // This replaces the fixture's whole settings file, so clversion is absent rather than empty.
    // As firstime is still 0, the four rows load as usual, which shows that the missing version
    // affects the caption alone.
    dir.Write("vantorcl.ini", "[SETTINGS]\r\nfirstime=0\r\n");
    Open();
    EXPECT_EQ(form->windowTitle(), "Vantor compatibility List Version ");
    EXPECT_EQ(ShownNames().size(), 4u);
}

TEST_F(CommandsTest, AMissingListFileShowsItsMessageAtOpening)
{
    // The runtime already exists at this point, but the list file is read during the opening, so
    // removing it here is early enough. The comparison with a one-element vector also rules out a
    // second message for the same failure.
    std::filesystem::remove(dir.Path() / "romdb.dat");
    Open();
    EXPECT_TRUE(ShownNames().empty());
    EXPECT_EQ(messages.shown, std::vector<std::string>{std::string(kListFileErrorMessage)});
}

TEST_F(CommandsTest, ShowAllTwiceGivesEveryRowOnceInOneReset)
{
    Open();
    // The spies are attached after Open, so the reset made by the opening is not counted. Two
    // clicks must then give exactly two resets, and the zero counts for inserts and changes show
    // that rows are not also announced one by one.
    QSignalSpy resets(ListView().model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(ListView().model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(ListView().model(), &QAbstractItemModel::dataChanged);
    QTest::mouseClick(&Button("Command1"), Qt::LeftButton);
    QTest::mouseClick(&Button("Command1"), Qt::LeftButton);
    EXPECT_EQ(ShownNames(), kFileOrder);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(changes.count(), 0);
}

// Shows a message the way a real box does as far as the list can tell: the box's own event
// loop repaints the window while the load that failed is still inside its batch.
class RepaintingMessages final : public MessagePresenter
{
public:
    void ShowMessage(std::string_view text) override
    {
        shown.emplace_back(text);
        // The pointer is still null during the opening, when the window is being constructed and
        // there is no list to paint.
        if (list != nullptr)
        {
            // repaint() paints before it returns, whereas update() would only queue the painting.
            // The view therefore reads the model while the caller of ShowMessage is still in the
            // middle of its load.
            list->viewport()->repaint();
        }
    }
    // Not owned. The test sets it once the window exists, and it must not be used after the window
    // is deleted.
    QTreeView* list = nullptr;
    std::vector<std::string> shown;
};

TEST_F(CommandsTest, AMessageShownInTheMiddleOfShowAllRepaintsTheListSafely)
{
    RepaintingMessages repainting;
    // Open() would build the window on the fixture's runtime and its recording messages, so this
    // test makes its own runtime and repeats the steps of showing the window.
    FormRuntime ownRuntime(dir.Path(), repainting, [] {});
    form = new Form2(ownRuntime);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    repainting.list = &ListView();
    ASSERT_EQ(ShownNames().size(), 4u);

    // Removed only now, after four rows have loaded, so the failing load has old rows to replace
    // while the repaint asks for them.
    std::filesystem::remove(dir.Path() / "romdb.dat");
    QTest::mouseClick(&Button("Command1"), Qt::LeftButton);
    EXPECT_EQ(repainting.shown, std::vector<std::string>{std::string(kListFileErrorMessage)});
    EXPECT_TRUE(ShownNames().empty());
    // The window refers to ownRuntime and repainting, which are locals. Left to the fixture's
    // destructor, it would be deleted after both were gone.
    delete form.data();
}

// Notes, for each message, whether the list's model was in the middle of a reset when it was
// raised: a real box runs its own event loop there, in which the view may ask for any row.
class ResetNotingMessages final : public MessagePresenter
{
public:
    void Watch(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, &model,
                         [this] { inReset = true; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model,
                         [this] { inReset = false; });
    }
    void ShowMessage(std::string_view text) override
    {
        shown.emplace_back(text);
        duringReset.push_back(inReset);
    }
    bool inReset = false;
    std::vector<std::string> shown;
    std::vector<bool> duringReset;
};

TEST_F(CommandsTest, TheMessageOfShowAllOrASearchIsShownOnceTheRowsAreReplaced)
{
    ResetNotingMessages noting;
    FormRuntime ownRuntime(dir.Path(), noting, [] {});
    form = new Form2(ownRuntime);
    noting.Watch(*ListView().model());
    form->show();
    ASSERT_EQ(ShownNames().size(), 4u);

    std::filesystem::remove(dir.Path() / "romdb.dat");
    QTest::mouseClick(&Button("Command1"), Qt::LeftButton);
    QTest::keyClicks(&SearchText(), "a");
    QTest::mouseClick(&Button("Command2"), Qt::LeftButton);
    const std::string failed(kListFileErrorMessage);
    EXPECT_EQ(noting.shown, (std::vector<std::string>{failed, failed}));
    EXPECT_EQ(noting.duringReset, (std::vector<bool>{false, false}));
    EXPECT_TRUE(ShownNames().empty());
    delete form.data();
}

// Notes the pointer shown while each message is raised.
class CursorNotingMessages final : public MessagePresenter
{
public:
    void ShowMessage(std::string_view) override
    {
        // overrideCursor() returns null when no override is set. That case is noted as the arrow,
        // so a message raised without the wait cursor gives a shape that fails the comparison.
        const QCursor* cursor = QApplication::overrideCursor();
        shapes.push_back(cursor != nullptr ? cursor->shape() : Qt::ArrowCursor);
    }
    std::vector<Qt::CursorShape> shapes;
};

TEST_F(CommandsTest, TheWaitCursorShowsWhileShowAllOrASearchReadsTheFiles)
{
    CursorNotingMessages noting;
    FormRuntime ownRuntime(dir.Path(), noting, [] {});
    form = new Form2(ownRuntime);
    form->show();
    // The missing file makes each load raise a message, and that message is the moment at which
    // the pointer can be observed. The file goes after the opening, whose own load would otherwise
    // add a third shape.
    std::filesystem::remove(dir.Path() / "romdb.dat");
    QTest::mouseClick(&Button("Command1"), Qt::LeftButton);
    // The search needs some keyword, because an empty one is refused with a different message
    // before the list is reloaded.
    QTest::keyClicks(&SearchText(), "a");
    QTest::mouseClick(&Button("Command2"), Qt::LeftButton);
    EXPECT_EQ(noting.shapes, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
    // Override cursors form a stack, so null here means that each load removed what it had set,
    // even though both loads failed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is given back";
    delete form.data();
}

TEST_F(CommandsTest, SearchNarrowsTheListAndShowAllBringsItBack)
{
    Open();
    // The tester listens to the model's signals and checks its answers during both reloads. In
    // Fatal mode the first inconsistency stops the test program instead of being logged and passed
    // over.
    QAbstractItemModelTester tester(ListView().model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The capitals match the "Br" of Bravo, and none of the other three names holds these two
    // letters in a row.
    QTest::keyClicks(&SearchText(), "BR");
    QTest::mouseClick(&Button("Command2"), Qt::LeftButton);
    EXPECT_EQ(ShownNames(), Names{"Bravo Bay (U)"});
    QTest::mouseClick(&Button("Command1"), Qt::LeftButton);
    EXPECT_EQ(ShownNames(), kFileOrder);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CommandsTest, ShowAllAndASearchShowTheNewRowsFromTheFirstWhereverTheListWasScrolled)
{
    // The list needs far more rows than fit in its height, for the full list and for the narrowed
    // one alike, or there would be nothing to scroll.
    dir.Write("romdb.dat", NumberedRoms(400));
    Open();
    QTreeView& list = ListView();
    struct Case
    {
        const char* name;
        const char* keyword; // nullptr: Show All
        const char* first;
    };
    // The cases run in order on one window. The last one starts from the result of a search, so it
    // also covers going from that list back to the full one.
    const Case cases[] = {
        {"Show All", nullptr, "Rom 000 (U)"},
        {"a search with many hits", "Rom 1", "Rom 100 (U)"},
        {"a search that finds every row", "ROM", "Rom 000 (U)"},
        {"Show All after a search", nullptr, "Rom 000 (U)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case has to begin away from the top, otherwise a scroll bar at 0 afterwards would
        // prove nothing. The events are processed so that the scroll range fits the current rows
        // before its value is checked.
        list.scrollToBottom();
        QCoreApplication::processEvents();
        ASSERT_GT(list.verticalScrollBar()->value(), 0);
        if (c.keyword == nullptr)
        {
            QTest::mouseClick(&Button("Command1"), Qt::LeftButton);
        }
        else
        {
            // setText replaces the keyword of the previous case, while typed keys would be added
            // to it.
            SearchText().setText(QString::fromLatin1(c.keyword));
            QTest::mouseClick(&Button("Command2"), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(list.verticalScrollBar()->value(), 0);
        // The scroll value alone doesn't tell which row is drawn. A point one pixel below the top
        // of the viewport finds the row that really stands first.
        EXPECT_EQ(list.indexAt(QPoint(5, 1)).data().toString().toStdString(), c.first);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CommandsTest, SearchFindsWhatIsTypedInTheFilesEncoding)
{
    // The first name holds the accented letter as the single byte E9, and the second differs from
    // it only by a plain e. A search that ignored accents or compared raw bytes with the typed
    // text would give another result.
    dir.Write("romdb.dat", "Caf\xE9 Racer (E)\r\nCafe Racer (U)\r\n");
    Open();
    QTest::keyClick(&SearchText(), Qt::Key_F);
    QTest::sendKeyEvent(QTest::Click, &SearchText(), Qt::Key_Eacute, QString::fromUtf8("\xC3\xA9"),
                        Qt::NoModifier);
    // This proves that both key events reached the box with the intended characters, so a later
    // mismatch lies in the search and not in the typing.
    ASSERT_EQ(SearchText().text(), QString::fromUtf8("f\xC3\xA9"));
    QTest::mouseClick(&Button("Command2"), Qt::LeftButton);
    EXPECT_EQ(ShownNames(), Names{QString::fromUtf8("Caf\xC3\xA9 Racer (E)")});
}

// Types `text` into `box` one key at a time, each key carrying its character, as a keyboard
// of the text's script would.
void TypeInto(QLineEdit& box, const QString& text)
{
    // The loop goes by UTF-16 units, one key for each. A character outside the basic plane would
    // be split into two keys, so texts passed here should keep to the basic plane.
    for (const QChar c : text)
    {
        // The box inserts the text carried by the event, so the key code doesn't matter and can be
        // unknown.
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

TEST_F(CommandsTest, ANameIsFoundByTypingWhatTheListShowsInAnyLetterCase)
{
    // UTF-8 names and a Windows-1252 one in one list file.
    dir.Write("romdb.dat", "Cr\xC3\xA8me Derby (E)\r\n"
                           "\xC9TOILE (F)\r\n"
                           "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3 Quest (G)\r\n"
                           "\xD0\x96\xD1\x83\xD0\xBA Rally (R)\r\n"
                           "Creme Derby (U)\r\n");
    Open();
    const QString creme = QString::fromUtf8("Cr\xC3\xA8me Derby (E)");
    struct Case
    {
        const char* typed;
        Names shown;
    };
    // The accented keyword finds one Derby, while "derby" finds both and gives them in file order.
    // When adding a case, mind that a hex escape in a C++ string takes in all hex digits that
    // follow; here a blank, a quote, a backslash or a letter beyond F ends each one.
    const Case cases[] = {
        {"CR\xC3\x88ME", {creme}},
        {"\xC3\xA9toile", {QString::fromUtf8("\xC3\x89TOILE (F)")}},
        {"\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82",
         {QString::fromUtf8("\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3 Quest (G)")}},
        {"\xD0\x96\xD0\xA3\xD0\x9A", {QString::fromUtf8("\xD0\x96\xD1\x83\xD0\xBA Rally (R)")}},
        {"derby", {creme, "Creme Derby (U)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // TypeInto adds to what the box already holds, so the keyword of the previous case has to
        // go first.
        SearchText().clear();
        TypeInto(SearchText(), QString::fromUtf8(c.typed));
        ASSERT_EQ(SearchText().text(), QString::fromUtf8(c.typed));
        QTest::mouseClick(&Button("Command2"), Qt::LeftButton);
        EXPECT_EQ(ShownNames(), c.shown);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CommandsTest, AnEmptyKeywordIsRefusedWithAMessageAndTheListKeepsItsRows)
{
    Open();
    QSignalSpy resets(ListView().model(), &QAbstractItemModel::modelReset);
    // The search box is still empty after the opening. With no reset counted below, the refusal
    // must come before the model is touched, not after a reload that happens to give the same
    // rows.
    QTest::mouseClick(&Button("Command2"), Qt::LeftButton);
    EXPECT_EQ(messages.shown, std::vector<std::string>{std::string(kEmptyKeywordMessage)});
    EXPECT_EQ(ShownNames(), kFileOrder);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(CommandsTest, EnterInTheSearchBoxStartsNoSearch)
{
    Open();
    // A default or autoDefault button can be pressed by Enter from another widget, so both
    // properties have to be off on both buttons.
    EXPECT_FALSE(Button("Command1").autoDefault() || Button("Command1").isDefault());
    EXPECT_FALSE(Button("Command2").autoDefault() || Button("Command2").isDefault());
    // The two texts would betray a search in different ways: the empty one would raise the keyword
    // message, and "BR" would narrow the list to one row.
    for (const char* typed : {"", "BR"})
    {
        SCOPED_TRACE(typed);
        SearchText().setText(QString::fromLatin1(typed));
        SearchText().setFocus();
        QTest::keyClick(&SearchText(), Qt::Key_Return);
        // Return and the Enter of the number pad are separate key codes, so each needs its own
        // press.
        QTest::keyClick(&SearchText(), Qt::Key_Enter);
        EXPECT_EQ(ShownNames(), kFileOrder);
        EXPECT_TRUE(messages.shown.empty());
    }
}

class HeaderClickTest : public Form2Test
{
protected:
    void ClickHeader(int column)
    {
        QHeaderView* header = ListView().header();
        // Callers count columns from 1, as the list does, while Qt counts header sections from 0.
        const int section = column - 1;
        // The position is relative to the viewport, which is the widget that receives the mouse.
        // Clicking the middle of the section keeps clear of the dividers, where a press would
        // start a resize instead of a sort.
        const QPoint centre(header->sectionViewportPosition(section) +
                                header->sectionSize(section) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
};

TEST_F(HeaderClickTest, EachClickFlipsTheOrderAndTheHeaderShowsIt)
{
    struct Click
    {
        int column;
        Names expected;
        // Counted from 0, unlike column above: a click on column 3 expects section 2 here.
        int indicatorSection;
        Qt::SortOrder indicatorOrder;
    };
    struct Case
    {
        const char* name;
        std::vector<Click> clicks;
    };
    // Every click flips the order, so a first click sorts descending.
    const std::vector<Case> cases = {
        {"the same column twice",
         {{1,
           {"Delta Run (U)", "Charlie_Cup (J)", "Bravo Bay (U)", "alpha quest (E)"},
           0,
           Qt::DescendingOrder},
          {1,
           {"alpha quest (E)", "Bravo Bay (U)", "Charlie_Cup (J)", "Delta Run (U)"},
           0,
           Qt::AscendingOrder}}},
        {"column 3 then column 2",
         {{3,
           {"alpha quest (E)", "Bravo Bay (U)", "Delta Run (U)", "Charlie_Cup (J)"},
           2,
           Qt::DescendingOrder},
          {2,
           {"Charlie_Cup (J)", "Delta Run (U)", "Bravo Bay (U)", "alpha quest (E)"},
           1,
           Qt::AscendingOrder}}},
        {"column 5 first keeps the key of column 1",
         {{5,
           {"Delta Run (U)", "Charlie_Cup (J)", "Bravo Bay (U)", "alpha quest (E)"},
           0,
           Qt::DescendingOrder}}},
    };
    // In the second case the pl values 3, 5, 1 and 4 sort descending to alpha 5, Bravo 4, Delta 3,
    // Charlie 1. The next click flips to ascending by MICROCODE, giving Custom, PLYEX, PLYLX,
    // VSPEX. Column 5 flips the order too, but the key stays at column 1, so the indicator remains
    // on section 0.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open();
        QSignalSpy layouts(ListView().model(), &QAbstractItemModel::layoutChanged);
        QSignalSpy resets(ListView().model(), &QAbstractItemModel::modelReset);
        for (const Click& click : c.clicks)
        {
            SCOPED_TRACE(click.column);
            ClickHeader(click.column);
            EXPECT_EQ(ShownNames(), click.expected);
            const QHeaderView* header = ListView().header();
            EXPECT_TRUE(header->isSortIndicatorShown());
            EXPECT_EQ(header->sortIndicatorSection(), click.indicatorSection);
            EXPECT_EQ(header->sortIndicatorOrder(), click.indicatorOrder);
        }
        // A sort has to be announced as one layout change per click. A reset would also show the
        // right rows, but the view would lose its current row.
        EXPECT_EQ(layouts.count(), static_cast<qsizetype>(c.clicks.size()));
        EXPECT_EQ(resets.count(), 0);
        // The sort order belongs to the window, so the next case needs a new one to start
        // unflipped. Deleting it also keeps Open() from replacing the pointer to a living window.
        delete form.data();
    }
}

TEST_F(HeaderClickTest, ShowAllKeepsTheSortAndTheSelectionFollowsARowOnAReSort)
{
    Open();
    QTreeView& list = ListView();
    // The view keeps the current index as a persistent one, which the model has to move along when
    // it sorts. Descending order takes alpha quest from row 1 to row 3.
    list.setCurrentIndex(list.model()->index(1, 0)); // alpha quest
    ClickHeader(1);
    EXPECT_EQ(list.currentIndex().row(), 3);
    EXPECT_EQ(list.currentIndex().data().toString(), "alpha quest (E)");

    // The reload reads the rows in file order again, so the expected descending order shows that
    // the sort is applied to the new rows as well.
    QTest::mouseClick(&Button("Command1"), Qt::LeftButton);
    EXPECT_EQ(ShownNames(),
              (Names{"Delta Run (U)", "Charlie_Cup (J)", "Bravo Bay (U)", "alpha quest (E)"}));
    EXPECT_EQ(list.header()->sortIndicatorSection(), 0);
}

TEST_F(CommandsTest, HelpItemsOpenTheirWindowsOwnedByTheMainWindowOnceSet)
{
    Open();
    auto* legend = form->findChild<QAction*>(QStringLiteral("mnuaboutpl"));
    auto* about = form->findChild<QAction*>(QStringLiteral("MnuAboutCL"));
    legend->trigger(); // nothing set yet: nothing happens
    about->trigger();

    std::vector<std::pair<std::string, QWidget*>> opened;
    // Both handlers hold a reference to the local vector, so neither item may be triggered once
    // the test body has ended.
    form->SetHelpWindows([&opened](QWidget* owner) { opened.emplace_back("legend", owner); },
                         [&opened](QWidget* owner) { opened.emplace_back("about", owner); });
    legend->trigger();
    about->trigger();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], std::make_pair(std::string("legend"), static_cast<QWidget*>(form)));
    EXPECT_EQ(opened[1], std::make_pair(std::string("about"), static_cast<QWidget*>(form)));
}

// Presses `widget` as an assistive technology does, through its accessible interface.
void PressThroughAccessibility(QWidget& widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A press is an animated click, done a moment later.
    QTest::qWait(300);
}

// While a modal window is open, requests that reach the blocked main window another way than
// mouse and keys (an assistive technology's "Press", a menu item triggered) change nothing.
TEST_F(CommandsTest, CommandsSentToTheMainWindowWhileAModalWindowBlocksItDoNothing)
{
    Open();
    int opened = 0;
    auto* about = form->findChild<QAction*>(QStringLiteral("MnuAboutCL"));
    auto* exit = form->findChild<QAction*>(QStringLiteral("mnuexitprogram"));
    QSignalSpy resets(ListView().model(), &QAbstractItemModel::modelReset);
    form->SetHelpWindows({},
                         [&](QWidget* owner)
                         {
                             if (++opened > 1)
                             {
                                 return;
                             }
                             QDialog box(owner);
                             QTimer::singleShot(0, &box,
                                                [&]
                                                {
                                                    PressThroughAccessibility(Button("Command2"));
                                                    PressThroughAccessibility(Button("Command1"));
                                                    about->trigger();
                                                    exit->trigger();
                                                    ListView().header()->sectionClicked(0);
                                                    box.reject();
                                                });
                             box.exec();
                         });
    about->trigger();
    EXPECT_EQ(opened, 1) << "a second modal window opened";
    EXPECT_TRUE(messages.shown.empty()) << "OK searched";
    EXPECT_EQ(resets.count(), 0) << "Show All ran";
    EXPECT_FALSE(form->List().Sorted()) << "the header click sorted";
    EXPECT_EQ(ends, 0) << "Exit ended the program";

    // Once the modal window has closed, the same press works.
    PressThroughAccessibility(Button("Command2"));
    EXPECT_EQ(messages.shown, std::vector<std::string>{std::string(kEmptyKeywordMessage)});
}

// A loaded form that notes when it is destroyed.
QWidget* LoadOtherForm(FormRuntime& runtime, std::vector<QString>& destroyed, const char* name,
                       bool shown)
{
    // The widget has no parent, so nothing deletes it by itself: either the unloading does, or the
    // test must.
    auto* other = new QWidget;
    other->setObjectName(QString::fromLatin1(name));
    // The vector is held by reference and must outlive the widget. The name is held as a bare
    // pointer, which works because the callers pass string literals.
    QObject::connect(other, &QObject::destroyed,
                     [&destroyed, name] { destroyed.push_back(QString::fromLatin1(name)); });
    runtime.Forms().Add(other);
    if (shown)
    {
        other->show();
    }
    return other;
}

TEST_F(CommandsTest, ClosingUnloadsEveryOtherFormNewestFirstThenEndsTheProgram)
{
    Open();
    std::vector<QString> destroyed;
    QObject::connect(form.data(), &QObject::destroyed,
                     [&destroyed] { destroyed.push_back(QStringLiteral("Form2")); });
    LoadOtherForm(*runtime, destroyed, "first", true);
    LoadOtherForm(*runtime, destroyed, "hidden", false);
    QWidget* newest = LoadOtherForm(*runtime, destroyed, "newest", true);
    // The main window counts among the loaded forms, which gives four with the three added here.
    ASSERT_EQ(runtime->Forms().Count(), 4);

    EXPECT_TRUE(form->close());
    EXPECT_EQ(runtime->Forms().Count(), 0);
    // Closing takes the forms off the list at once but leaves their deletion for DeleteUnloaded(),
    // so this pointer may still be used here and not after that call.
    EXPECT_TRUE(newest->isHidden());
    EXPECT_EQ(ends, 1);
    DeleteUnloaded();
    // The order is the reverse of loading, with the main window last. The form that was never
    // shown is unloaded like the others.
    EXPECT_EQ(destroyed, (std::vector<QString>{"newest", "hidden", "first", "Form2"}));
    EXPECT_TRUE(form.isNull());
}

TEST_F(CommandsTest, ExitEndsAtOnceWithoutTheClosingStep)
{
    Open();
    std::vector<QString> destroyed;
    QWidget* other = LoadOtherForm(*runtime, destroyed, "other", true);

    form->findChild<QAction*>(QStringLiteral("mnuexitprogram"))->trigger();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(runtime->Ending());
    EXPECT_TRUE(form->isHidden());
    EXPECT_TRUE(other->isHidden());
    // Nothing was unloaded, and a close arriving now runs no closing step either.
    EXPECT_EQ(runtime->Forms().Count(), 2);
    // The program is already ending, so this close must neither unload the forms nor call the end
    // callback a second time.
    form->close();
    DeleteUnloaded();
    EXPECT_EQ(runtime->Forms().Count(), 2);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(destroyed.empty());
    // Exit unloaded nothing, so the test still owns this widget. It must go before the local
    // vector that its destroyed handler writes to.
    delete other;
}

} // namespace
} // namespace vantorcl::testing
