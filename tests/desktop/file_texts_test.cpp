// Texts from the data files on a real screen: the caption as the window manager reads it,
// and panel 1 and the list's cells as they are painted in the fonts of the X server's
// desktop, each exactly as the file has it.
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <string>

#include "tests/desktop/x_desktop.h"
#include "tests/ui/main/form2_fixture.h"
#include "tests/ui/support/drawn_text.h"

namespace vantorcl
{
namespace
{

// Texts that a label or a window title would take for something else than text.
const char* const kTrickyTexts[] = {
    "2.0 <b>beta</b> &lt;test&gt;",
    "2.0 [*] & x",
    "[*][*] &&y <i>z",
};

// The window's _NET_WM_NAME as the window manager reads it, or "(unset)".
std::string NameOnScreen(const QWidget& window)
{
    const QString out = testing::RunTool(
        QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                  QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
    static const QRegularExpression value(QStringLiteral("^_NET_WM_NAME = \"(.*)\"\\s*$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = value.match(out);
    if (!match.hasMatch())
    {
        return "(unset)";
    }
    // xprop writes a quote or a backslash of the text after a backslash.
    QString text = match.captured(1);
    text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return text.toStdString();
}

using FileTextsOnScreenTest = testing::Form2Test;

TEST_F(FileTextsOnScreenTest, TheWindowManagerAndThePanelShowTheListVersionAsRead)
{
    for (const char* version : kTrickyTexts)
    {
        SCOPED_TRACE(version);
        WriteSettings(version, "0");
        Open();
        ASSERT_TRUE(testing::WaitUntilFramed(*form));
        EXPECT_EQ(NameOnScreen(*form), std::string("Vantor compatibility List Version ") + version);

        // Over the search box first, so that the move onto the list is one the program sees
        // wherever the pointer stood.
        ASSERT_TRUE(testing::MovePointerTo(SearchText(), QPoint(5, 5)));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !Panel(1).isEmpty(); }, testing::kDesktopDeadlineMs));
        ASSERT_TRUE(testing::MovePointerTo(*ListView().viewport(), QPoint(20, 10)));
        ASSERT_TRUE(QTest::qWaitFor([&]
                                    { return Panel(1).startsWith(QStringLiteral("Rom Database")); },
                                    testing::kDesktopDeadlineMs));
        auto* panel1 = form->findChild<QLabel*>(QStringLiteral("panel1"));
        ASSERT_NE(panel1, nullptr);
        EXPECT_EQ(testing::DrawnText(*panel1).toStdString(),
                  std::string("Rom Database List version ") + version);
        delete form.data();
    }
}

TEST_F(FileTextsOnScreenTest, TheListsCellsShowANameAndAValueAsRead)
{
    dir.Write("romdb.dat",
              std::string(kTrickyTexts[0]) + "\r\n" + kTrickyTexts[1] + "\r\nPlain (U)\r\n");
    dir.Write("rominfo.dat", "[Plain(U)]\r\nCOMMENT=" + std::string(kTrickyTexts[2]) + "\r\n");
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    const std::string drawn = testing::DrawnText(ListView()).toStdString();
    for (const char* shown : kTrickyTexts)
    {
        EXPECT_NE(drawn.find(shown), std::string::npos) << shown << " not in: " << drawn;
    }
}

} // namespace
} // namespace vantorcl
