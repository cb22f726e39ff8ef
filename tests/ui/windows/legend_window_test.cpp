/*
 * Checks the legend window's text, drawing, size, window flags and closing, and the modal call
 * that opens it. Most tests build Form3 directly on the fixture's runtime, with a visible owner as
 * parent, and reach its label by object name. The last one goes through ShowPlayabilityLegend,
 * which blocks until the window closes, so a timer queued beforehand looks at the window from
 * inside that call and stores what it saw for checking afterwards.
 */
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <vector>

#include "tests/ui/windows/window_test_support.h"
#include "ui/windows/form3.h"

namespace vantorcl
{
namespace
{

// The legend as it must read, character for character.
const QString kExpectedLegend = QStringLiteral(
    "Playability Legend:\r\n"
    "0 = Doesn't work at all.\r\n"
    "1= Works, but no gfx or very little or only a part works.\r\n"
    "2 = Works, but completely Unplayable\r\n"
    "3 = Works, but not playable in my opinion, (Same status as '2' but looks or plays a "
    "little better)\r\n"
    "4 = Works, and *mostly* playable, although some opinions may differ from mine.\r\n"
    "5=Works and fully playable, of course i did not tested all games untill the end, so i "
    "may have some mistakes.\r\n");

class LegendWindowTest : public testing::WindowTest
{
protected:
    LegendWindowTest()
    {
        // A set place and size give the centring test a definite frame to measure against.
        owner.setGeometry(120, 90, 500, 300);
        owner.show();
    }

    // Looks the label up by object name, so the result is null when the window has no QLabel
    // called pl.
    static QLabel* Pl(QWidget* legend) { return legend->findChild<QLabel*>(QStringLiteral("pl")); }

    // As a member of the derived fixture it is destroyed before ~WindowTest unloads the remaining
    // forms, and a window still parented to it is deleted with it.
    QWidget owner;
};

TEST_F(LegendWindowTest, BuildsTheSevenLinesEachEndedByCarriageReturnLineFeed)
{
    // On the stack and declared after the owner, so it is destroyed first and leaves the owner's
    // child list. That suits only tests that never close it, since closing destroys the window.
    Form3 legend(runtime, &owner);
    EXPECT_EQ(legend.LegendText(), kExpectedLegend);
    ASSERT_NE(Pl(&legend), nullptr);
    EXPECT_EQ(Pl(&legend)->text(), kExpectedLegend);
    // Seven breaks alone would allow an unended eighth line; the next check rules that out by
    // requiring a break at the very end.
    EXPECT_EQ(legend.LegendText().count(QStringLiteral("\r\n")), 7);
    EXPECT_TRUE(legend.LegendText().endsWith(QStringLiteral("mistakes.\r\n")));
}

TEST_F(LegendWindowTest, TheLabelShowsSevenLinesWithoutStrayGlyphsOrDoubledBreaks)
{
    // Drawn exactly as the same text with bare line feeds: a carriage return shows neither a
    // box nor an extra empty line.
    Form3 legend(runtime, &owner);
    legend.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&legend));
    QLabel* pl = Pl(&legend);

    // A child of the same window, so that both labels take their font and palette from one parent.
    QLabel reference(&legend);
    // The same size makes both texts wrap at the same words. Lying on top of pl does no harm,
    // because grab() paints only the widget it is called on and that widget's children.
    reference.setGeometry(pl->geometry());
    reference.setTextFormat(Qt::PlainText);
    reference.setAlignment(pl->alignment());
    reference.setWordWrap(true);
    // The replacement works in place, so it is made on a copy of the shared constant.
    reference.setText(QString(kExpectedLegend).replace(QStringLiteral("\r\n"), "\n"));
    reference.show();

    EXPECT_EQ(pl->grab().toImage(), reference.grab().toImage());
}

TEST_F(LegendWindowTest, WindowAndLabelAreAsDesigned)
{
    Form3 legend(runtime, &owner);
    EXPECT_EQ(legend.objectName(), "Form3");
    EXPECT_EQ(legend.windowTitle(), "About Playability Level");
    // 6435 x 2250 twips, fixed.
    EXPECT_EQ(legend.minimumSize(), QSize(429, 150));
    // At 15 twips to the pixel, 6435 / 15 = 429 and 2250 / 15 = 150. Equal minimum and maximum
    // sizes leave the user nothing to resize.
    EXPECT_EQ(legend.maximumSize(), QSize(429, 150));
    // A dialog owned by the main window, as a modal window is, so that window managers keep
    // it in front of its owner and give it a title bar with a close button.
    EXPECT_EQ(legend.windowType(), Qt::Dialog);
    EXPECT_EQ(legend.parentWidget(), &owner);
    const Qt::WindowFlags flags = legend.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    QLabel* pl = Pl(&legend);
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->geometry(), QRect(8, 8, 409, 137));
    EXPECT_FALSE(pl->autoFillBackground()) << "transparent";
    EXPECT_TRUE(pl->wordWrap());
    EXPECT_EQ(pl->textFormat(), Qt::PlainText);
    EXPECT_EQ(pl->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

TEST_F(LegendWindowTest, OnlyTheCloseButtonClosesIt)
{
    // On the heap because closing destroys it; the QPointer turns null when that happens.
    QPointer<Form3> legend = new Form3(runtime, &owner);
    legend->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(legend));

    // Escape rejects an ordinary QDialog, and Return or Enter presses its default button, so these
    // are the keys likeliest to dismiss a window by accident.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
    {
        QTest::keyClick(legend, key);
    }
    EXPECT_TRUE(legend->isVisible());
    EXPECT_TRUE(runtime.Forms().Contains(legend));

    legend->close();
    EXPECT_FALSE(legend->isVisible());
    EXPECT_FALSE(runtime.Forms().Contains(legend));
    // The form leaves the runtime's list during close(), but its destruction may need the event
    // loop, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return legend.isNull(); }, 5000));
}

TEST_F(LegendWindowTest, EachOpeningIsModalCentredOverItsOwnerAndShowsTheSameText)
{
    struct Seen
    {
        bool opened = false;
        bool modal = false;
        bool owned = false;
        int loadedForms = 0;
        // The initial -1 would pass the check for at most 2, so the assertion on opened has to
        // come before it.
        int offCentre = -1;
        QString text;
    };
    std::vector<Seen> openings;
    // Two rounds, because text appended to that of an earlier opening would show only from the
    // second one on.
    for (int i = 0; i < 2; ++i)
    {
        // Queued before the blocking call below, so it fires once that call runs its event loop,
        // with the legend already up.
        QTimer::singleShot(0,
                           [&]
                           {
                               Seen seen;
                               QWidget* legend = QApplication::activeModalWidget();
                               seen.opened = legend != nullptr && legend->objectName() == "Form3";
                               if (seen.opened)
                               {
                                   seen.modal = legend->isModal();
                                   seen.owned = legend->parentWidget() == &owner;
                                   seen.loadedForms = runtime.Forms().Count();
                                   // The sum of the horizontal and vertical distances: one pixel
                                   // off each way gives 2, which still passes as rounding.
                                   seen.offCentre = (legend->frameGeometry().center() -
                                                     owner.frameGeometry().center())
                                                        .manhattanLength();
                                   seen.text = Pl(legend)->text();
                                   // Ends the modal loop; without it ShowPlayabilityLegend would
                                   // wait for a user and the test would hang.
                                   legend->close();
                               }
                               openings.push_back(seen);
                           });
        ShowPlayabilityLegend(runtime, &owner);
        EXPECT_EQ(runtime.Forms().Count(), 0) << "unloaded when the opening returns";
    }

    ASSERT_EQ(openings.size(), 2u);
    for (const Seen& seen : openings)
    {
        ASSERT_TRUE(seen.opened);
        EXPECT_TRUE(seen.modal);
        EXPECT_TRUE(seen.owned);
        EXPECT_EQ(seen.loadedForms, 1);
        EXPECT_LE(seen.offCentre, 2);
        EXPECT_EQ(seen.text, kExpectedLegend) << "built anew, never grown";
    }
}

} // namespace
} // namespace vantorcl
