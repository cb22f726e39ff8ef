/*
 * Tests the About box from outside, finding its controls by object name and reading their texts,
 * places, colours and painted output. Most tests write the list version to the settings file where
 * it matters and then open a box without blocking; the last one goes through the modal
 * ShowAboutBox and looks at the box from a timer. The runtime's list of loaded forms is the shared
 * state: a box is in it while open and has to be gone from it once closed. The settings must be
 * written before a box is made, because each box reads them as it opens.
 */
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/ui/support/drawn_text.h"
#include "tests/ui/windows/window_test_support.h"
#include "ui/runtime/app_pictures.h"
#include "ui/windows/frm_about.h"

namespace vantorcl
{
namespace
{

class AboutBoxTest : public testing::WindowTest
{
protected:
    AboutBoxTest()
    {
        owner.resize(300, 200);
        owner.show();
    }

    // A box opened without blocking, as the modal opening would show it.
    FrmAbout* OpenBox()
    {
        // The box belongs to the owner, so one that a test leaves open is destroyed along with it.
        auto* box = new FrmAbout(runtime, &owner);
        box->show();
        return box;
    }

    // A missing label gives a text that says so, so the comparison fails with a readable message
    // instead of a null pointer crash.
    static QString TextOf(QWidget* box, const char* name)
    {
        auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<no label %1>").arg(name);
    }

    // As a member of this class it is destroyed before the base class's members, so boxes left
    // open go while the runtime they were given still exists.
    QWidget owner;
};

TEST_F(AboutBoxTest, ShowsTitleVersionAndListVersion)
{
    WriteListVersion("2.3b");
    FrmAbout* box = OpenBox();

    EXPECT_EQ(box->objectName(), "frmAbout");
    EXPECT_EQ(box->windowTitle(), "About VantorCL");
    EXPECT_EQ(TextOf(box, "lblTitle"), "VantorCL");
    EXPECT_EQ(TextOf(box, "lblVersion"), "Version 1.1.54");
    EXPECT_EQ(TextOf(box, "Label1"), "Vantor Compatibility List version 2.3b");
    // The description is not empty but exactly 48 blanks.
    EXPECT_EQ(TextOf(box, "lblDescription"), QString(48, QLatin1Char(' ')));
    auto* ok = box->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(box->focusWidget(), ok) << "the first in the tab order has the focus";
    EXPECT_TRUE(runtime.Forms().Contains(box));
}

TEST_F(AboutBoxTest, ShowsTheListVersionAsRead)
{
    struct Case
    {
        const char* name;
        const char* settings; // nullptr: no settings file
        // Without a version the label still ends in the blank after "version", so the expected
        // texts keep it.
        const char* expectedLabel;
    };
    const Case cases[] = {
        {"no settings file", nullptr, "Vantor Compatibility List version "},
        {"no clversion key", "[SETTINGS]\r\nfirstime=0\r\n", "Vantor Compatibility List version "},
        {"empty value", "[SETTINGS]\r\nclversion=\r\n", "Vantor Compatibility List version "},
        {"inner blanks kept", "[SETTINGS]\r\nclversion=7  x\r\n",
         "Vantor Compatibility List version 7  x"},
        {"markup shown as text", "[SETTINGS]\r\nclversion=<b>9</b> & co\r\n",
         "Vantor Compatibility List version <b>9</b> & co"},
        {"entities, placeholder and ampersands shown as text",
         "[SETTINGS]\r\nclversion=&lt;[*]&&\r\n", "Vantor Compatibility List version &lt;[*]&&"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts without the file, so no key written by the case before can answer for
        // this one.
        std::filesystem::remove(dir.Path() / "vantorcl.ini");
        if (c.settings != nullptr)
        {
            dir.Write("vantorcl.ini", c.settings);
        }
        // Made on the stack and never shown: the label has its text as soon as the box is built,
        // and the box is gone before the next case.
        FrmAbout box(runtime, &owner);
        EXPECT_EQ(TextOf(&box, "Label1"), QString::fromLatin1(c.expectedLabel));
        auto* label = box.findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(label, nullptr);
        // Left to detect the format itself, a QLabel would take <b>9</b> for markup and show a
        // bold 9.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        // Wrapped, the label drops the blank it breaks at, and may break between signs too.
        const auto withoutBreaks = [](QString text)
        { return text.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).toStdString(); };
        // text() returns the same string however it is painted, so the painted signs are compared
        // as well. With blanks and line breaks taken out of both sides, "<b>9</b> & co" has to
        // appear as "<b>9</b>&co", wherever the label wraps.
        EXPECT_EQ(withoutBreaks(testing::DrawnText(*label)),
                  withoutBreaks(QString::fromLatin1(c.expectedLabel)));
    }
}

TEST_F(AboutBoxTest, ReadsTheListVersionAndBlanksTheDescriptionAtEveryOpening)
{
    WriteListVersion("1.0");
    FrmAbout* first = OpenBox();
    EXPECT_EQ(TextOf(first, "Label1"), "Vantor Compatibility List version 1.0");
    EXPECT_EQ(TextOf(first, "lblDescription").trimmed(), "");
    // The first box is closed before the file changes, so the second one has to read the file anew
    // to show 2.0.
    first->reject();

    WriteListVersion("2.0");
    FrmAbout* second = OpenBox();
    EXPECT_EQ(TextOf(second, "Label1"), "Vantor Compatibility List version 2.0");
    EXPECT_EQ(TextOf(second, "lblDescription"), QString(48, QLatin1Char(' ')));
}

TEST_F(AboutBoxTest, WindowAndControlsStandAtTheirPlaces)
{
    FrmAbout* box = OpenBox();
    // 5730 x 2610 twips, fixed.
    EXPECT_EQ(box->minimumSize(), QSize(382, 174));
    // Equal minimum and maximum sizes are what makes the window fixed: 5730 / 15 = 382 and 2610 /
    // 15 = 174.
    EXPECT_EQ(box->maximumSize(), QSize(382, 174));
    EXPECT_EQ(box->windowType(), Qt::Dialog);
    EXPECT_EQ(box->parentWidget(), &owner) << "owned, so it has no task-bar button";
    const Qt::WindowFlags flags = box->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    // A fixed box has no use for these buttons, and asking for the title bar hints one by one is
    // what keeps them away.
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));

    struct Case
    {
        const char* name;
        QRect place; // pixels: twips / 15, rounded
    };
    // Each place is x, y, width and height. The two lines start at the same point and overlap:
    // Line1_0 is two rows high, while Line1_1 is one row high and one pixel longer.
    const Case cases[] = {
        {"picIcon", {16, 16, 32, 32}},   {"cmdOK", {136, 136, 84, 23}},
        {"Label1", {72, 104, 209, 17}},  {"lblDescription", {72, 72, 259, 30}},
        {"lblTitle", {70, 16, 259, 32}}, {"lblVersion", {70, 52, 259, 15}},
        {"Line1_0", {8, 128, 370, 2}},   {"Line1_1", {8, 128, 371, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* control = box->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.place);
    }
}

TEST_F(AboutBoxTest, LooksAsDesigned)
{
    FrmAbout* box = OpenBox();
    // The picture is taken only once the window is really on the screen, with its layout and
    // styling done.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    const QImage shown = box->grab().toImage();

    // The etched rule: grey over white, and the white one's second row below.
    EXPECT_EQ(QColor(shown.pixel(100, 128)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(shown.pixel(100, 129)), QColor(255, 255, 255));
    // Line1_1 covers x 8 to 378 (8 + 371 - 1) and Line1_0 only 8 to 377, so column 378 has grey in
    // the upper row and no white in the lower one.
    EXPECT_EQ(QColor(shown.pixel(378, 128)), QColor(128, 128, 128)) << "grey reaches 5684";
    EXPECT_NE(QColor(shown.pixel(378, 129)), QColor(255, 255, 255)) << "white ends at 5669";

    // picIcon shows the application icon pixel for pixel, and the box carries it too.
    const QImage icon = QImage(IconResourcePath()).convertToFormat(QImage::Format_ARGB32);
    // The label is grabbed by itself, so its pixels have the same coordinates as the icon's, and
    // both pictures are brought to one format before they are compared.
    const QImage onPicIcon = box->findChild<QLabel*>(QStringLiteral("picIcon"))
                                 ->grab()
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(QColor(onPicIcon.pixel(16, 16)), QColor(icon.pixel(16, 16)));
    EXPECT_EQ(QColor(onPicIcon.pixel(20, 12)), QColor(icon.pixel(20, 12)));
    EXPECT_FALSE(box->windowIcon().isNull());

    for (const char* name : {"lblTitle", "lblDescription"})
    {
        SCOPED_TRACE(name);
        auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_TRUE(label->autoFillBackground()) << "opaque";
        EXPECT_TRUE(label->wordWrap());
    }
}

TEST_F(AboutBoxTest, EnterEscapeOkAndTheCloseButtonUnloadIt)
{
    struct Case
    {
        const char* name;
        std::function<void(FrmAbout*)> close;
    };
    // Makes a closing action for one key. The key is captured by value because the action runs
    // long after this call has returned. It is sent to the focused control, where a user's key
    // press would arrive.
    const auto key = [](Qt::Key k)
    { return [k](FrmAbout* box) { QTest::keyClick(box->focusWidget(), k); }; };
    const Case cases[] = {
        {"Enter", key(Qt::Key_Return)},
        {"Enter on the keypad", key(Qt::Key_Enter)},
        {"Escape", key(Qt::Key_Escape)},
        {"OK clicked",
         [](FrmAbout* box) {
             QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("cmdOK")),
                               Qt::LeftButton);
         }},
        {"close button", [](FrmAbout* box) { box->close(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The box is deleted during the test. A QPointer turns null when that happens, where a
        // plain pointer would be left dangling.
        QPointer<FrmAbout> box = OpenBox();
        // The key cases need a focused control, so the window has to be active before one is asked
        // for.
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        ASSERT_NE(box->focusWidget(), nullptr);
        c.close(box);
        // Closing takes effect in two steps: the box is hidden and off the list at once, but it is
        // deleted only when control returns to the event loop. So the first two checks need no
        // waiting and the last one does.
        EXPECT_FALSE(box->isVisible());
        EXPECT_FALSE(runtime.Forms().Contains(box));
        EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));
    }
}

TEST_F(AboutBoxTest, ShowAboutBoxOpensItModalOnTheScreensMiddleAndReturnsOnceUnloaded)
{
    WriteListVersion("4.1");
    // The callback only records what it sees, and the checks follow once ShowAboutBox has
    // returned. A failed ASSERT inside it would leave just the callback, with the box still open.
    struct Seen
    {
        bool opened = false;
        bool modal = false;
        bool owned = false;
        bool loaded = false;
        int offCentre = -1;
        QString label;
    } seen;
    // ShowAboutBox blocks, so the timer has to be set before the call. It fires inside the box's
    // own event loop, when the box is already up.
    QTimer::singleShot(0,
                       [&]
                       {
                           QWidget* box = QApplication::activeModalWidget();
                           seen.opened = box != nullptr && box->objectName() == "frmAbout";
                           if (!seen.opened)
                           {
                               return;
                           }
                           seen.modal = box->isModal();
                           seen.owned = box->parentWidget() == &owner;
                           seen.loaded = runtime.Forms().Contains(box);
                           seen.label = TextOf(box, "Label1");
                           // The available area leaves out task bars and the like, and the frame
                           // is measured with its title bar.
                           const QRect screen = box->screen()->availableGeometry();
                           seen.offCentre =
                               (box->frameGeometry().center() - screen.center()).manhattanLength();
                           // Ends the modal loop; without it ShowAboutBox would not return.
                           QTest::keyClick(box, Qt::Key_Escape);
                       });
    ShowAboutBox(runtime, &owner);

    // Has to come first: if no box was seen, offCentre is still -1 and would pass the check for at
    // most 2.
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.owned);
    EXPECT_TRUE(seen.loaded);
    EXPECT_EQ(seen.label, "Vantor Compatibility List version 4.1");
    // The distance is x plus y, so 2 allows one pixel of rounding each way.
    EXPECT_LE(seen.offCentre, 2);
    EXPECT_EQ(runtime.Forms().Count(), 0) << "unloaded when ShowAboutBox returns";
}

} // namespace
} // namespace vantorcl
