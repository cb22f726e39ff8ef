// The keyboard on a real X server with a window manager: keys pressed through the X server,
// as a keyboard would press them, reach the menu bar and the command buttons of the main
// window.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "list/message_presenter.h"
#include "tests/desktop/x_desktop.h"
#include "tests/ui/main/form2_fixture.h"

namespace vantorcl
{
namespace
{

using Names = std::vector<std::string>;

// The order counts, since lists are compared element by element, and this one is not alphabetical.
// "Bravo Bay (U)" is the one name here that contains "BR" when case is ignored, which is why the
// searches below use that text.
const Names kAllRoms = {"Delta Run (U)", "alpha quest (E)", "Charlie_Cup (J)", "Bravo Bay (U)"};
const Names kBravo = {"Bravo Bay (U)"};

// Counts the key releases that reach the program's windows, each once, however far the
// event then travels among the widgets.
class KeyReleases final : public QObject
{
public:
    // A filter on the application object sees the events of all objects in the program's main
    // thread before they are delivered, so no widget has to be named or changed.
    KeyReleases() { qApp->installEventFilter(this); }
    ~KeyReleases() override { qApp->removeEventFilter(this); }

    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt hands a key event first to the native window and then to the focus widget, from where
        // it can climb to the parents. isWindowType is true for the QWindow object alone, so one
        // release counts once. A count of all receivers would let Press return too early.
        if (event->type() == QEvent::KeyRelease && watched->isWindowType())
        {
            ++m_count;
        }
        // The event is passed on; returning true would swallow the release, and a lone Alt could
        // then do nothing.
        return false;
    }

private:
    int m_count = 0;
};

class KeyboardTest : public testing::Form2Test
{
protected:
    // Opens the main window and waits until the window manager has given it the focus.
    void OpenFocused()
    {
        Open();
        ASSERT_TRUE(testing::WaitUntilFramed(*form));
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.data(); },
                                    testing::kDesktopDeadlineMs))
            << "the main window never got the focus";
    }

    // Presses one key, or keys held together ("alt+f"), by their X names, and returns once
    // the program has taken in their releases.
    void Press(const QString& keys)
    {
        SCOPED_TRACE(keys.toStdString());
        const int before = m_releases.Count();
        const auto count = static_cast<int>(keys.split(QLatin1Char('+')).size());
        testing::RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_releases.Count() >= before + count; },
                                    testing::kDesktopDeadlineMs))
            << "the key never arrived";
    }

    QMenuBar& MenuBar() const { return *form->menuBar(); }

    // The menu whose title the menu bar highlights, by its name; empty if none.
    std::string Highlighted() const
    {
        // An active action without a menu counts as no highlight, so the result is either the name
        // of a menu or empty.
        const QAction* active = MenuBar().activeAction();
        return active != nullptr && active->menu() != nullptr
                   ? active->menu()->objectName().toStdString()
                   : std::string();
    }

    // The name of the menu that is open, empty if none.
    static std::string OpenMenu()
    {
        const QWidget* popup = QApplication::activePopupWidget();
        return popup != nullptr ? popup->objectName().toStdString() : std::string();
    }

    Names Shown() const
    {
        Names names;
        for (const QString& name : ShownNames())
        {
            names.push_back(name.toStdString());
        }
        return names;
    }

    static std::string FocusName()
    {
        const QWidget* focus = QApplication::focusWidget();
        // A text of its own for no focus keeps that apart from a focused widget without an object
        // name, which gives an empty string.
        return focus != nullptr ? focus->objectName().toStdString() : std::string("(none)");
    }

    // Counts from before the window opens. As a member of the derived class it is destroyed before
    // the members of Form2Test, so the filter is gone when those are torn down.
    KeyReleases m_releases;
};

TEST_F(KeyboardTest, F10OrALoneAltHighlightsFileAndEscapeGivesTheFocusBack)
{
    OpenFocused();
    for (const char* key : {"F10", "alt"})
    {
        SCOPED_TRACE(key);
        // Gives Escape a known widget to return to. The second half of the loop starts from the
        // search box instead, so going back to one fixed widget would fail in one of the halves.
        ListView().setFocus();
        Press(QString::fromLatin1(key));
        EXPECT_EQ(QApplication::focusWidget(), &MenuBar()) << FocusName();
        EXPECT_EQ(Highlighted(), "mnufile");
        EXPECT_EQ(OpenMenu(), "") << "the menu opens only when asked";

        Press(QStringLiteral("Right"));
        EXPECT_EQ(Highlighted(), "mnuhelp");
        Press(QStringLiteral("Left"));
        EXPECT_EQ(Highlighted(), "mnufile");

        Press(QStringLiteral("Escape"));
        EXPECT_EQ(Highlighted(), "");
        EXPECT_EQ(FocusName(), "ListView");

        // The same key leaves the menu bar again.
        SearchText().setFocus();
        Press(QString::fromLatin1(key));
        ASSERT_EQ(Highlighted(), "mnufile");
        // This second press has to undo the first, not highlight again, and it returns the focus
        // just as Escape does.
        Press(QString::fromLatin1(key));
        EXPECT_EQ(Highlighted(), "");
        EXPECT_EQ(FocusName(), "searchtext");
    }
}

// The menu bar as the X server shows it.
QImage ShownMenuBar(const QMenuBar& bar)
{
    // The pixels are asked for by a rectangle within the top-level window, so the bar's own corner
    // is first converted to the window's coordinates.
    return testing::ShownPixels(*bar.window(),
                                QRect(bar.mapTo(bar.window(), QPoint(0, 0)), bar.size()));
}

TEST_F(KeyboardTest, TheMenuTitleTheKeyboardIsOnIsDrawnHighlighted)
{
    OpenFocused();
    QMenuBar& bar = MenuBar();
    const QList<QAction*> titles = bar.actions();
    ASSERT_GE(titles.size(), 2);
    const QRect file = bar.actionGeometry(titles[0]);
    const QRect help = bar.actionGeometry(titles[1]);
    const QImage before = ShownMenuBar(bar);
    const auto drawnAsBefore = [&](const QRect& title)
    { return ShownMenuBar(bar).copy(title) == before.copy(title); };

    Press(QStringLiteral("F10"));
    ASSERT_EQ(Highlighted(), "mnufile");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !drawnAsBefore(file); }, testing::kDesktopDeadlineMs))
        << "File looks as it did before F10";
    EXPECT_TRUE(drawnAsBefore(help));

    Press(QStringLiteral("Right"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !drawnAsBefore(help) && drawnAsBefore(file); },
                                testing::kDesktopDeadlineMs))
        << "the highlight did not move on to Help";

    Press(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawnAsBefore(file) && drawnAsBefore(help); },
                                testing::kDesktopDeadlineMs))
        << "the menu bar kept a highlight after leaving it";
}

TEST_F(KeyboardTest, ArrowsAndEnterOpenTheMenusAndChooseAnItem)
{
    std::vector<std::string> opened;
    OpenFocused();
    // Recorders take the place of the two help windows, so choosing an item leaves a word in
    // `opened`. The lambdas hold a reference to that vector, which therefore is declared before
    // them and cleared for each row.
    form->SetHelpWindows([&](QWidget*) { opened.emplace_back("legend"); },
                         [&](QWidget*) { opened.emplace_back("about"); });
    struct Case
    {
        const char* name;
        std::vector<const char*> keys;
        const char* chosen;
    };
    // In the second row Alt highlights File, Right goes to Help, the first Down opens it on its
    // first item, the second Down moves to the next, and Return takes "about". In the third, Down
    // opens File and Right goes over to Help with its menu open, so a single Return takes the
    // first item, "legend".
    const Case cases[] = {
        {"Enter opens the highlighted menu, Enter takes its first item",
         {"F10", "Right", "Return", "Return"},
         "legend"},
        {"Down opens it, Down moves to the next item",
         {"alt", "Right", "Down", "Down", "Return"},
         "about"},
        {"Right moves an open menu to the next one", {"F10", "Down", "Right", "Return"}, "legend"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        opened.clear();
        ListView().setFocus();
        for (const char* key : c.keys)
        {
            Press(QString::fromLatin1(key));
        }
        // Compares the whole list, so an item that fired twice, or a second item along with the
        // right one, fails too.
        EXPECT_EQ(opened, std::vector<std::string>{c.chosen});
        EXPECT_EQ(OpenMenu(), "");
        EXPECT_EQ(Highlighted(), "");
        EXPECT_EQ(FocusName(), "ListView");
    }

    // Escape closes an open menu and leaves its title highlighted; a second Escape leaves
    // the menu bar.
    Press(QStringLiteral("F10"));
    Press(QStringLiteral("Down"));
    // Must hold before Escape is pressed, or the check for a closed menu would pass without one
    // ever having been open.
    ASSERT_EQ(OpenMenu(), "mnufile");
    Press(QStringLiteral("Escape"));
    EXPECT_EQ(OpenMenu(), "");
    EXPECT_EQ(Highlighted(), "mnufile");
    Press(QStringLiteral("Escape"));
    EXPECT_EQ(Highlighted(), "");
    EXPECT_EQ(FocusName(), "ListView");
    EXPECT_EQ(ends, 0) << "File, Exit was never chosen";
}

TEST_F(KeyboardTest, TheMenusHaveNoAccessKeys)
{
    OpenFocused();
    for (const char* keys : {"alt+f", "alt+h", "alt+e"})
    {
        SCOPED_TRACE(keys);
        ListView().setFocus();
        // Alt pressed alone highlights File, but Alt used together with a letter must not. Press
        // waits for both releases, so Alt's own has been handled before the checks.
        Press(QString::fromLatin1(keys));
        EXPECT_EQ(OpenMenu(), "");
        EXPECT_EQ(Highlighted(), "");
        EXPECT_EQ(FocusName(), "ListView");
    }
    EXPECT_EQ(ends, 0);
}

TEST_F(KeyboardTest, EnterOnAFocusedCommandButtonPressesItAsSpaceDoes)
{
    OpenFocused();
    struct Case
    {
        const char* button;
        const char* key;
        Names before;
        Names after;
    };
    // Command2 narrows the list to the search text and Command1 brings all names back. Each is
    // tried with Return, the keypad's Enter and the space bar, and all three must have the same
    // effect.
    const Case cases[] = {
        {"Command1", "Return", kBravo, kAllRoms},   {"Command1", "KP_Enter", kBravo, kAllRoms},
        {"Command1", "space", kBravo, kAllRoms},    {"Command2", "Return", kAllRoms, kBravo},
        {"Command2", "KP_Enter", kAllRoms, kBravo}, {"Command2", "space", kAllRoms, kBravo},
    };
    // Set once for all rows: setting the text does not search by itself, and the buttons decide
    // when it is used.
    SearchText().setText(QStringLiteral("BR"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.button) + " " + c.key);
        // Bring the list to the state before the press with the other button.
        Button(c.before == kBravo ? "Command2" : "Command1").click();
        // The list must really be in the other state before the key, since a key that did nothing
        // would otherwise pass.
        ASSERT_EQ(Shown(), c.before);
        // Comes after the other button was used, so the key goes to the button under test. That
        // button must still have the focus afterwards.
        Button(c.button).setFocus();
        Press(QString::fromLatin1(c.key));
        EXPECT_EQ(Shown(), c.after);
        EXPECT_EQ(FocusName(), c.button);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(KeyboardTest, EnterInTheSearchBoxStartsNoSearch)
{
    OpenFocused();
    // With "BR" a search would leave just Bravo Bay, so the full list shows that none ran. The
    // empty box is tried as well, and the check after the loop makes sure that neither text
    // brought up a message.
    for (const char* typed : {"", "BR"})
    {
        SCOPED_TRACE(typed);
        SearchText().setText(QString::fromLatin1(typed));
        SearchText().setFocus();
        Press(QStringLiteral("Return"));
        Press(QStringLiteral("KP_Enter"));
        EXPECT_EQ(Shown(), kAllRoms);
        EXPECT_EQ(FocusName(), "searchtext");
    }
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace vantorcl
