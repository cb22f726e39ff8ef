// The main window without a mouse and for assistive technologies: the controls' accessible
// names, the panels' change announcements, sorting by a header's accessible action and by
// Ctrl+1 to Ctrl+5, copying the selected rows, and typing to jump to a row.
#include <functional>
#include <utility>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "tests/ui/main/form2_fixture.h"
#include "tests/ui/support/unnamed_controls.h"
#include "ui/main/list_commands.h"

namespace vantorcl::testing
{
namespace
{

using Names = std::vector<QString>;
using AccessTest = Form2Test;

// The sweep over the whole form only finds a missing name; the table after it pins the exact
// wording for seven controls. The panels have no text yet at this point, so their names are the
// bare "Hint" and "Column under the pointer", which the next test sees grow.
TEST_F(AccessTest, EveryControlIsNamedAndTheSearchBoxByItsLabel)
{
    Open();
    // Joining the list before comparing makes a failure print the controls that lack a name, where
    // a count would only say how many.
    EXPECT_EQ(UnnamedControls(*form).join("; ").toStdString(), "");

    struct Case
    {
        const char* widget;
        const char* name;
        bool described;
    };
    const Case cases[] = {
        {"searchtext", "Search:", true},
        {"ListView", "Compatibility list", true},
        {"Command1", "Show All", true},
        {"Command2", "OK", true},
        {"StatusBar1", "Status bar", false},
        {"panel1", "Hint", true},
        {"panel2", "Column under the pointer", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.widget);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&Widget(c.widget));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromLatin1(c.name));
        // Both sides are booleans, so the check works in both directions: the status bar fails if
        // it gains a description, as the others fail if they lose theirs.
        EXPECT_EQ(!iface->text(QAccessible::Description).isEmpty(), c.described);
    }
    // The label is also the box's label relation.
    const auto labels =
        QAccessible::queryAccessibleInterface(&SearchText())->relations(QAccessible::Label);
    // Exactly one relation is required, and the assertion stops the test here because front() on
    // an empty list is undefined.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), &Widget("Label1"));
}

// How often a panel's change is announced is seen through the accessibility bus, on a real
// screen (tests/desktop); here, that the name follows the text.
TEST_F(AccessTest, APanelsNameSaysWhatItTellsAndWhatItShowsNow)
{
    Open();
    QWidget* rows = ListView().viewport();
    // The interface is queried and its name read at each call, so every expectation sees the text
    // as it stands after the latest mouse move.
    const auto name = [this](const char* panel)
    { return QAccessible::queryAccessibleInterface(&Widget(panel))->text(QAccessible::Name); };
    QTest::mouseMove(rows, QPoint(10, 10));
    EXPECT_EQ(name("panel1"), "Hint: Rom Database List version 2.07");
    EXPECT_EQ(name("panel2"), "Column under the pointer: Rom Name");
    // The width of the first section plus five pixels lands just inside the second column,
    // whatever width the first one has.
    QTest::mouseMove(rows, QPoint(ListView().header()->sectionSize(0) + 5, 10));
    EXPECT_EQ(name("panel2"), "Column under the pointer: MicroCode");
    // Leaving the list for the search box replaces the hint but not the column: the second panel
    // keeps the last column the pointer was over.
    QTest::mouseMove(&SearchText(), QPoint(5, 5));
    EXPECT_EQ(name("panel1"), "Hint: Type here the criterias to search the rom list");
    EXPECT_EQ(name("panel2"), "Column under the pointer: MicroCode");
}

// The sort state the window shows: its rows and its header's indicator.
struct Shown
{
    Names names;
    bool indicator;
    int section;
    Qt::SortOrder order;
    // The defaulted comparison takes in the rows and all three indicator values, so two states
    // with the same row order but a different arrow count as different.
    friend bool operator==(const Shown&, const Shown&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shown.
// Without it a failed comparison would dump raw bytes in place of the names. The order prints as a
// number, 0 for ascending and 1 for descending.
void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << "{";
    for (const QString& name : shown.names)
    {
        *out << name.toStdString() << "; ";
    }
    *out << "indicator " << shown.indicator << " " << shown.section << " " << shown.order << "}";
}

// Drives one sort in four ways through helpers that all take a column counted from 1, as the digit
// keys count them. Header sections and accessible children count from 0, hence the subtraction in
// Click and Press. The helpers share one signature so that the test can call them through member
// pointers.
class SortWaysTest : public Form2Test
{
public:
    Shown Now() const
    {
        const QHeaderView* header = ListView().header();
        return {ShownNames(), header->isSortIndicatorShown(), header->sortIndicatorSection(),
                header->sortIndicatorOrder()};
    }
    void Click(int column)
    {
        QHeaderView* header = ListView().header();
        const int section = column - 1;
        // The click goes to the middle of the section, away from its edges, where a header takes
        // the mouse for resizing. The viewport position already allows for horizontal scrolling.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                   header->height() / 2));
    }
    // The header cells are the list's first children, so column 3 is child(2). The parent and
    // index checks confirm that the way back from the cell agrees with the way to it. A failed
    // ASSERT here leaves only this helper; the calling test goes on to its own comparison.
    void Press(int column)
    {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&ListView());
        QAccessibleInterface* header = list->child(column - 1);
        ASSERT_NE(header, nullptr);
        ASSERT_EQ(header->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(header->parent(), list);
        EXPECT_EQ(list->indexOfChild(header), column - 1);
        QAccessibleActionInterface* actions = header->actionInterface();
        ASSERT_NE(actions, nullptr);
        // The whole list of actions is compared, so a second action beside the press would fail
        // too.
        EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
    void CtrlDigit(int column)
    {
        // Qt's digit key codes are consecutive, so Key_0 + 3 is Key_3. This holds for one digit
        // only.
        QTest::keyClick(&ListView(), static_cast<Qt::Key>(Qt::Key_0 + column), Qt::ControlModifier);
    }
    void KeypadCtrlDigit(int column)
    {
        // Qt reports a keypad digit with the same key code and an extra modifier, so code that
        // tests the modifiers for being equal to Ctrl alone would miss it.
        QTest::keyClick(&ListView(), static_cast<Qt::Key>(Qt::Key_0 + column),
                        Qt::ControlModifier | Qt::KeypadModifier);
    }
};

TEST_F(SortWaysTest, AHeadersAccessibleActionAndCtrlDigitSortExactlyAsAClickDoes)
{
    // The sequences cover a repeated column, a change of column, a single sort, and a repeat
    // followed by a change. Each matters because the direction of a sort may depend on the ones
    // before it.
    const std::vector<std::vector<int>> sequences = {{1, 1}, {3, 2}, {5}, {4, 5, 5, 2}};
    const std::pair<const char*, void (SortWaysTest::*)(int)> ways[] = {
        {"the header's press action", &SortWaysTest::Press},
        {"Ctrl and the column's digit", &SortWaysTest::CtrlDigit},
        {"Ctrl and the keypad digit", &SortWaysTest::KeypadCtrlDigit},
    };
    for (const std::vector<int>& sequence : sequences)
    {
        SCOPED_TRACE(::testing::PrintToString(sequence));
        // Entry i holds the state after the first i + 1 clicks. The other ways are compared after
        // every step, so a divergence that a later sort would hide still shows.
        std::vector<Shown> byClicks;
        Open();
        for (const int column : sequence)
        {
            Click(column);
            byClicks.push_back(Now());
        }
        // The clicked form is deleted before the next Open, so each way starts from a newly opened
        // form and not from the order the clicks left.
        delete form.data();
        for (const auto& [name, way] : ways)
        {
            SCOPED_TRACE(name);
            Open();
            ListView().setFocus();
            for (std::size_t i = 0; i < sequence.size(); ++i)
            {
                (this->*way)(sequence[i]);
                EXPECT_EQ(Now(), byClicks[i]) << "after column " << sequence[i];
            }
            delete form.data();
        }
    }
}

// Digits 6 and 0 are the neighbours of the valid range 1 to 5: taken as columns they would give
// sections 5 and -1. The other two keys use a valid digit with the wrong modifiers.
TEST_F(SortWaysTest, OtherDigitsAndCtrlShiftDigitsLeaveTheOrderAlone)
{
    Open();
    // The state is taken once, before any key, so a change made by one key cannot become the
    // reference for the next.
    const Shown before = Now();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_6, Qt::ControlModifier},
        {Qt::Key_0, Qt::ControlModifier},
        {Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_1, Qt::AltModifier},
    };
    for (const auto& [key, modifiers] : keys)
    {
        QTest::keyClick(&ListView(), key, modifiers);
        EXPECT_EQ(Now(), before) << QKeySequence(key | modifiers).toString().toStdString();
    }
}

// When the program ends with the main window still open (File, Exit), the accessibility
// cache deletes every interface it holds, in no set order: Qt's own interface for the list,
// which the list's wraps, may go first, and the header cells either before or after it.
TEST_F(AccessTest, TheListsInterfaceStaysSoundWhenTheCacheDeletesQtsOwnFirst)
{
    Open();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&ListView());
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* header = list->child(0);
    ASSERT_NE(header, nullptr);
    // The ids are kept because the pointers dangle once the cache deletes the interfaces; the last
    // check can ask about the header only by its id.
    const QAccessible::Id listId = QAccessible::uniqueId(list);
    const QAccessible::Id headerId = QAccessible::uniqueId(header);
    // Qt's interface is the other one the cache holds for the view, made just before.
    QAccessible::Id qtsId = 0;
    // Walks back from the id just below the list's, at most 64 steps, and stops at the first
    // interface that reports the same view but is not the list's own. An id that is not in use
    // gives null and is passed over; 0 stands for not found.
    for (QAccessible::Id id = listId - 1; qtsId == 0 && listId - id <= 64; --id)
    {
        const QAccessibleInterface* other = QAccessible::accessibleInterface(id);
        if (other != nullptr && other != list && other->object() == &ListView())
        {
            qtsId = id;
        }
    }
    // Without this the deletion below could act on no interface, and the checks after it would say
    // nothing about the order of deletion.
    ASSERT_NE(qtsId, 0U);

    QAccessible::deleteAccessibleInterface(qtsId);
    // With the wrapped interface gone, both wrappers must report themselves invalid and give empty
    // names without following the dead pointer. The list's can still name its view, which is
    // alive.
    EXPECT_FALSE(list->isValid());
    EXPECT_FALSE(header->isValid());
    EXPECT_EQ(list->object(), &ListView());
    EXPECT_EQ(list->text(QAccessible::Name), QString());
    EXPECT_EQ(header->text(QAccessible::Name), QString());
    // The header cells belong to the list's interface, so deleting it must also remove them from
    // the cache. The header pointer must not be used after this line.
    QAccessible::deleteAccessibleInterface(listId);
    EXPECT_EQ(QAccessible::accessibleInterface(headerId), nullptr) << "the header cells go too";
}

// Collects what Qt writes as warnings while it lives.
class QtWarnings
{
public:
    // Installing a handler returns the one before it, which the destructor puts back. The list is
    // emptied because it is shared by all instances and may still hold messages from an earlier
    // one.
    QtWarnings() : m_previous(qInstallMessageHandler(&Collect)) { Written().clear(); }
    ~QtWarnings() { qInstallMessageHandler(m_previous); }
    // A copy would restore the saved handler a second time, perhaps over one installed since.
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;
    // Qt's handler is a plain function pointer with no place for an object, so the messages have
    // to go to static storage.
    static QStringList& Written()
    {
        static QStringList written;
        return written;
    }

private:
    static void Collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Warnings, critical and fatal messages are kept; debug and info are dropped. Nothing is
        // passed on to the previous handler while this one is installed.
        if (type != QtDebugMsg && type != QtInfoMsg)
        {
            Written().push_back(message);
        }
    }
    QtMessageHandler m_previous;
};

class ListTableTest : public Form2Test
{
public:
    // Asks for the interface at each call and stores none, because the tests delete the form and
    // open another, which brings a new list.
    QAccessibleInterface& List() const
    {
        return *QAccessible::queryAccessibleInterface(&ListView());
    }
    QAccessibleTableInterface& Table() const { return *List().tableInterface(); }
    // No name in the list matches this text, so the search leaves zero rows while the five column
    // headers stay.
    void SearchNothing()
    {
        SearchText().setText(QStringLiteral("zzz"));
        Button("Command2").click();
    }
};

// Qt's own table follows a null cell for a row that is not there (and ends the program); the
// list's answers every row, column and index, whatever the list holds.
TEST_F(ListTableTest, RowsColumnsAndIndexesThatAreNotThereAreAnsweredAsNoCell)
{
    struct State
    {
        const char* name;
        bool search;
        int rows;
    };
    for (const State& state : {State{"four rows", false, 4}, State{"no rows", true, 0}})
    {
        SCOPED_TRACE(state.name);
        Open();
        if (state.search)
        {
            SearchNothing();
        }
        // Created after the form is open and searched, so only warnings from the table requests
        // below are counted.
        const QtWarnings warnings;
        ASSERT_NE(List().tableInterface(), nullptr);
        EXPECT_EQ(Table().rowCount(), state.rows);
        // The first pair is one past the last row: (4, 0) with four rows, (0, 0) with none. (0, 5)
        // and (0, -1) step outside by column alone when the list has rows.
        const std::pair<int, int> outside[] = {{state.rows, 0}, {-1, -1},  {0, 5},
                                               {0, -1},         {1000, 2}, {-1, 0}};
        for (const auto& [row, column] : outside)
        {
            SCOPED_TRACE(::testing::PrintToString(std::pair(row, column)));
            QAccessibleInterface* cell = Table().cellAt(row, column);
            // A place outside the table gives an object, not null. It is told from a real cell by
            // its extents of 0, where a real one has 1, and by its index of -1 in the list.
            ASSERT_NE(cell, nullptr);
            ASSERT_NE(cell->tableCellInterface(), nullptr);
            EXPECT_EQ(cell->tableCellInterface()->rowExtent(), 0);
            EXPECT_EQ(cell->tableCellInterface()->columnExtent(), 0);
            EXPECT_FALSE(cell->tableCellInterface()->isSelected());
            EXPECT_EQ(cell->text(QAccessible::Name), QString());
            EXPECT_EQ(List().indexOfChild(cell), -1);
            // With four rows, (0, 5) and (0, -1) name a real row 0, which may be selected and
            // described, so the row requests are skipped. With no rows, row 0 is outside as well
            // and is checked.
            if (row < 0 || row >= state.rows)
            {
                EXPECT_FALSE(Table().isRowSelected(row));
                EXPECT_FALSE(Table().selectRow(row));
                EXPECT_EQ(Table().rowDescription(row), QString());
            }
        }
        // Children are numbered from 0, so the count itself is the first index past the end.
        EXPECT_EQ(List().child(List().childCount()), nullptr);
        EXPECT_EQ(List().child(-1), nullptr);
        EXPECT_FALSE(Table().isColumnSelected(5));
        if (state.rows > 0)
        {
            QAccessibleInterface* cell = Table().cellAt(0, 0);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Name), ShownNames().front());
            EXPECT_EQ(cell->tableCellInterface()->rowExtent(), 1);
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 0);
        }
        EXPECT_EQ(warnings.Written().join("\n").toStdString(), "");
        delete form.data();
    }
}

// A view lays out its rows only when it next needs them; until then Qt's table counts none,
// and a request for row 0 right after a search found no cell.
TEST_F(ListTableTest, RightAfterASearchTheTableHasTheRowsFound)
{
    Open();
    SearchText().setText(QStringLiteral("(U)"));
    Button("Command2").click();
    const QtWarnings warnings;
    // The table is asked straight after the click, with no events processed by the test in
    // between, so the answer cannot depend on a later layout. Two names hold "(U)": Delta Run and
    // Bravo Bay.
    EXPECT_EQ(Table().rowCount(), 2);
    QAccessibleInterface* cell = Table().cellAt(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), ShownNames().front());
    EXPECT_EQ(cell->tableCellInterface()->rowExtent(), 1);
    EXPECT_EQ(warnings.Written().join("\n").toStdString(), "");
}

// A screen reader names a column by the header a cell gives: the same header object as the
// list's child, with its press action, also when the list shows no row.
TEST_F(ListTableTest, ACellsColumnHeaderIsTheListsOwnHeader)
{
    for (const bool search : {false, true})
    {
        SCOPED_TRACE(search ? "no rows" : "four rows");
        Open();
        if (search)
        {
            SearchNothing();
        }
        for (int column = 0; column < 5; ++column)
        {
            SCOPED_TRACE(column);
            // Row 0 is asked for in both rounds. In the empty list it is no real cell, yet it must
            // still lead to its column's header.
            QAccessibleInterface* cell = Table().cellAt(0, column);
            ASSERT_NE(cell, nullptr);
            const QList<QAccessibleInterface*> headers =
                cell->tableCellInterface()->columnHeaderCells();
            ASSERT_EQ(headers.size(), 1);
            // The pointers are compared, not the names: a second header object with the same text
            // would fail.
            EXPECT_EQ(headers.front(), List().child(column));
            ASSERT_NE(headers.front()->actionInterface(), nullptr);
            EXPECT_EQ(headers.front()->actionInterface()->actionNames(),
                      QStringList{QAccessibleActionInterface::pressAction()});
            EXPECT_EQ(cell->tableCellInterface()->table(), &List());
        }
        delete form.data();
    }
    // A cell is one object, reached as a child or through the table.
    Open();
    QAccessibleInterface* cell = Table().cellAt(1, 2);
    // The headers are the first row of children.
    EXPECT_EQ(List().child(5 * 2 + 2), cell);
    // The five headers take indexes 0 to 4 and each row five more, so row 1, column 2 is 5 + 1 * 5
    // + 2 = 12, the same as 5 * 2 + 2.
    EXPECT_EQ(List().indexOfChild(cell), 5 * 2 + 2);
    EXPECT_EQ(cell->parent(), &List());
}

// How many interfaces registered while `requests` ran are still in the accessibility cache
// after it: the cache numbers them counting up from the last id it handed out, so they lie
// between the ids of two probes registered before and after.
int InterfacesLeftBy(const std::function<void()>& requests)
{
    const auto probeId = [](QWidget& probe)
    { return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&probe)); };
    QWidget before;
    const QAccessible::Id from = probeId(before);
    requests();
    QWidget after;
    const QAccessible::Id to = probeId(after);
    int alive = 0;
    for (QAccessible::Id id = from + 1; id < to; ++id)
    {
        alive += QAccessible::accessibleInterface(id) != nullptr ? 1 : 0;
    }
    return alive;
}

// A screen reader asks for the same cells and headers over and over (reading the rows,
// following the focus and the pointer), and the list is refilled between; Qt's tree makes a
// new interface for a cell or a header at every request and keeps it in the cache for good,
// so the program grew with every request. What is kept is one interface for each cell asked
// for since the last refill.
TEST_F(ListTableTest, CellsAskedForAgainAndAgainLeaveNoMoreInterfacesThanAskedForOnce)
{
    Open();
    const auto read = [this]
    {
        Button("Command1").click();
        ListView().setCurrentIndex(ListView().model()->index(1, 2));
        for (int column = 0; column < 5; ++column)
        {
            QAccessibleInterface* header = List().child(column);
            ASSERT_NE(header, nullptr);
            ASSERT_TRUE(header->isValid());
            ASSERT_FALSE(header->text(QAccessible::Name).isEmpty());
            ASSERT_FALSE(header->rect().isEmpty());
            (void)header->state();
        }
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 5; ++column)
            {
                ASSERT_NE(Table().cellAt(row, column), nullptr);
                ASSERT_NE(List().child(5 * (row + 1) + column), nullptr);
            }
        }
        ASSERT_NE(List().focusChild(), nullptr);
        const QRect cell = ListView().visualRect(ListView().model()->index(0, 0));
        const QPoint centre = ListView().viewport()->mapToGlobal(cell.center());
        ASSERT_NE(List().childAt(centre.x(), centre.y()), nullptr);
        ASSERT_EQ(Table().selectedCells().size(), 5);
    };
    read();
    const int once = InterfacesLeftBy(read);
    EXPECT_GT(once, 0);
    EXPECT_EQ(InterfacesLeftBy(
                  [&]
                  {
                      for (int i = 0; i < 10; ++i)
                      {
                          read();
                      }
                  }),
              once);
}

// Qt's own search for a word or a sentence at the end of the text, or at -1, never ends.
TEST_F(AccessTest, TheSearchBoxAnswersEveryItemRequestAndKeepsQtsOtherAnswers)
{
    Open();
    SearchText().setText(QStringLiteral("hello world"));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&SearchText());
    ASSERT_NE(box, nullptr);
    QAccessibleTextInterface* text = box->textInterface();
    ASSERT_NE(text, nullptr);
    struct Case
    {
        const char* name;
        // A pointer to member lets one table cover the requests at, before and after an offset,
        // which share this signature.
        QString (QAccessibleTextInterface::*ask)(int, QAccessible::TextBoundaryType, int*,
                                                 int*) const;
        int offset;
        QAccessible::TextBoundaryType boundary;
        QString expected;
        int start;
        int end;
    };
    // The text has 11 characters, so -1 and 11 both mean the end and give an empty range there. -2
    // means the cursor, which setText leaves at the end, so the word before it is "world", 6 to
    // 11. After offset 0 comes the piece following "hello", the space from 5 to 6. Offset 20 lies
    // past the end and gives -1 for both bounds.
    const Case cases[] = {
        {"a word at the end", &QAccessibleTextInterface::textAtOffset, 11,
         QAccessible::WordBoundary, "", 11, 11},
        {"a word at -1", &QAccessibleTextInterface::textAtOffset, -1, QAccessible::WordBoundary, "",
         11, 11},
        {"a word at the cursor (-2)", &QAccessibleTextInterface::textBeforeOffset, -2,
         QAccessible::WordBoundary, "world", 6, 11},
        {"a sentence", &QAccessibleTextInterface::textAtOffset, 3, QAccessible::SentenceBoundary,
         "hello world", 0, 11},
        {"after a word", &QAccessibleTextInterface::textAfterOffset, 0, QAccessible::WordBoundary,
         " ", 5, 6},
        {"beyond the end", &QAccessibleTextInterface::textAtOffset, 20, QAccessible::CharBoundary,
         "", -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No case expects -9, so a request that returns without writing its bounds is caught.
        int start = -9;
        int end = -9;
        EXPECT_EQ((text->*c.ask)(c.offset, c.boundary, &start, &end), c.expected);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
    // The rest is Qt's: the text, the cursor, the name, editing.
    EXPECT_EQ(text->characterCount(), 11);
    EXPECT_EQ(text->text(0, 5), "hello");
    EXPECT_EQ(text->cursorPosition(), 11);
    EXPECT_EQ(box->text(QAccessible::Name), "Search:");
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    ASSERT_NE(box->editableTextInterface(), nullptr);
    // The insertion is read back from the widget itself, which shows that editing through the
    // interface reaches the box.
    box->editableTextInterface()->insertText(0, QStringLiteral("a "));
    EXPECT_EQ(SearchText().text(), "a hello world");
}

class CopyTest : public Form2Test
{
public:
    using Form2Test::ListView;
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }
    // The modifiers decide what the click does to the selection: none replaces it, Ctrl toggles
    // the row, Shift extends to it. The row must be in view, since the point comes from its
    // rectangle on screen.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers)
    {
        QTreeView& list = ListView();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                          list.visualRect(list.model()->index(row, 0)).center());
    }
};

// Each constant is one copied row: five columns with tabs between them and a newline at the end.
// The expected texts are joined from these in the order shown. Bravo Bay has an empty last column
// and still keeps the tab before it.
const QString kDelta = "Delta Run (U)\tPLYEX\t3\t70%\tzeta\n";
const QString kAlpha = "alpha quest (E)\tVSPEX\t5\t100%\talpha\n";
const QString kCharlie = "Charlie_Cup (J)\tCustom\t1\t20%\tmid\n";
const QString kBravo = "Bravo Bay (U)\tPLYLX\t4\t90%\t\n";

TEST_F(CopyTest, CtrlCCopiesTheSelectedRowsInTheOrderShown)
{
    struct Case
    {
        const char* name;
        std::function<void(CopyTest&)> select;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"Ctrl+A selects every row",
         [](CopyTest& t) { QTest::keyClick(&t.ListView(), Qt::Key_A, Qt::ControlModifier); },
         kDelta + kAlpha + kCharlie + kBravo},
        {"nothing selected: the clipboard keeps what it holds",
         [](CopyTest& t) { t.ListView().clearSelection(); }, "before"},
        {"one click", [](CopyTest& t) { t.ClickRow(2, {}); }, kCharlie},
        {"Ctrl clicks, bottom row first",
         [](CopyTest& t)
         {
             // The bottom row is selected first, yet the copy must begin with Delta Run: the place
             // in the list counts, not the order of the clicks.
             t.ClickRow(3, {});
             t.ClickRow(0, Qt::ControlModifier);
         },
         kDelta + kBravo},
        {"a Shift click extends",
         [](CopyTest& t)
         {
             t.ClickRow(1, {});
             t.ClickRow(3, Qt::ShiftModifier);
         },
         kAlpha + kCharlie + kBravo},
        {"sorted after selecting: the order shown",
         [](CopyTest& t)
         {
             t.ClickRow(0, {});
             t.ClickRow(1, Qt::ControlModifier);
             t.ClickRow(3, Qt::ControlModifier);
             // The first sort by name is descending and ignores case: Delta, Charlie, Bravo,
             // alpha. The selection stays with its rows through the move, so leaving out the
             // unselected Charlie gives Delta, Bravo, alpha.
             QTest::keyClick(&t.ListView(), Qt::Key_1, Qt::ControlModifier); // descending
         },
         kDelta + kBravo + kAlpha},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open();
        // A known text goes in first, so the case with no selection can tell an untouched
        // clipboard from one that was emptied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        c.select(*this);
        QTest::keyClick(&ListView(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(Clipboard(), c.expected);
        delete form.data();
    }
}

TEST_F(CopyTest, TheContextMenusCopyDoesTheSameAndIsOffWithoutASelection)
{
    Open();
    QTreeView& list = ListView();
    auto* menu = list.findChild<QMenu*>(QStringLiteral("listMenu"));
    ASSERT_NE(menu, nullptr);
    auto* copy = menu->findChild<QAction*>(QStringLiteral("copyRows"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), "Copy");
    EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));

    const auto openMenu = [&list, menu](int row)
    {
        const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
        // The event carries the point both in the viewport and on the screen. It is sent directly
        // and handled before sendEvent returns, so the menu can be checked at once.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        EXPECT_TRUE(menu->isVisible());
    };
    list.clearSelection();
    openMenu(0);
    EXPECT_FALSE(copy->isEnabled());
    menu->hide();

    // Rows 1 and 2 are alpha quest and Charlie_Cup, and the menu is then opened over row 2, inside
    // the selection, which must survive it.
    ClickRow(1, {});
    ClickRow(2, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    openMenu(2);
    ASSERT_TRUE(copy->isEnabled());
    // The menu has to be closed first, or the visibility check after Shift+F10 would pass without
    // the key doing anything.
    menu->hide();
    // From the keyboard: Shift+F10 opens it too.
    QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    menu->hide();
    EXPECT_EQ(Clipboard(), kAlpha + kCharlie);
}

// In the third case the search starts at row 3, the last, goes on from the top past Delta Run and
// stops at row 1. In the second, "C" finds Charlie_Cup and "H" must narrow the same search, not
// start a new one.
TEST_F(AccessTest, TypingANamesFirstLettersInTheListJumpsToTheNextRowWithIt)
{
    // File order: Delta Run, alpha quest, Charlie_Cup, Bravo Bay.
    struct Case
    {
        const char* name;
        int from;
        const char* typed;
        int to;
    };
    const Case cases[] = {
        {"one letter", 0, "b", 3},
        {"letters in another case", 0, "CH", 2},
        {"past the last row it goes round", 3, "a", 1},
        {"the same letter again goes on to the next match", 1, "d", 0},
        {"no name starts with them: the row stays", 0, "x", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a new form, so letters typed in one cannot run on into the search text of
        // the next.
        Open();
        QTreeView& list = ListView();
        list.setFocus();
        list.setCurrentIndex(list.model()->index(c.from, 0));
        QTest::keyClicks(&list, QString::fromLatin1(c.typed));
        EXPECT_EQ(list.currentIndex().row(), c.to);
        // The jump must select the row as well as make it current, since copying works on the
        // selection.
        EXPECT_TRUE(list.selectionModel()->isRowSelected(c.to, QModelIndex()));
        EXPECT_EQ(SearchText().text(), QString()) << "the letters go to the list alone";
        delete form.data();
    }
}

} // namespace
} // namespace vantorcl::testing
