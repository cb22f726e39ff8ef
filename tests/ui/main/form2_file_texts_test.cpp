// Texts from the data files in the main window, as the user reads them: the caption, the
// list hint in panel 1 and the list's cells show each text exactly as read, markup,
// entities, ampersands and the window-modified placeholder included.
#include <QLabel>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <string>

#include "tests/ui/main/form2_fixture.h"
#include "tests/ui/support/drawn_text.h"

namespace vantorcl::testing
{
namespace
{

// Texts that a label or a window title would take for something else than text.
const char* const kTrickyTexts[] = {
    "2.0 <b>beta</b> &lt;test&gt;",
    "2.0 [*] & x",
    "[*][*] &&y <i>z",
    "<p>para</p>&nbsp;",
};

using FileTextsTest = Form2Test;

TEST_F(FileTextsTest, TheCaptionAndTheListHintShowTheListVersionAsRead)
{
    for (const char* version : kTrickyTexts)
    {
        SCOPED_TRACE(version);
        WriteSettings(version, "0");
        Open();
        EXPECT_EQ(form->windowHandle()->title().toStdString(),
                  std::string("Vantor compatibility List Version ") + version);

        QTest::mouseMove(ListView().viewport(), QPoint(20, 10));
        auto* panel1 = form->findChild<QLabel*>(QStringLiteral("panel1"));
        ASSERT_NE(panel1, nullptr);
        EXPECT_EQ(DrawnText(*panel1).toStdString(),
                  std::string("Rom Database List version ") + version);
        delete form.data();
    }
}

TEST_F(FileTextsTest, TheListsCellsShowNamesAndValuesAsRead)
{
    // The section name of a ROM drops its blanks; the comment is a value of the info file.
    dir.Write("romdb.dat", std::string(kTrickyTexts[0]) + "\r\n" + kTrickyTexts[1] + "\r\n" +
                               kTrickyTexts[3] + "\r\nPlain (U)\r\n");
    dir.Write("rominfo.dat", "[Plain(U)]\r\nMICROCODE=<u>F3D</u>\r\nCOMMENT=" +
                                 std::string(kTrickyTexts[2]) + "\r\n");
    Open();
    const std::string drawn = DrawnText(ListView()).toStdString();
    for (const char* shown :
         {kTrickyTexts[0], kTrickyTexts[1], kTrickyTexts[3], "<u>F3D</u>", kTrickyTexts[2]})
    {
        EXPECT_NE(drawn.find(shown), std::string::npos) << shown << " not in: " << drawn;
    }
}

} // namespace
} // namespace vantorcl::testing
