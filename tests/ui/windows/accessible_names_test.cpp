// The secondary windows as assistive technologies see them: every control has a name.
#include <QAccessible>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <string_view>

#include "tests/ui/support/unnamed_controls.h"
#include "tests/ui/windows/window_test_support.h"
#include "ui/windows/form3.h"
#include "ui/windows/frm_about.h"
#include "ui/windows/frm_splash.h"

namespace vantorcl::testing
{
namespace
{

using AccessibleNamesTest = WindowTest;

TEST_F(AccessibleNamesTest, EveryControlOfEveryWindowIsNamed)
{
    WriteListVersion("1.54");
    QWidget owner;
    auto* about = new FrmAbout(runtime, &owner);
    auto* legend = new Form3(runtime, &owner);
    auto* splash = new FrmSplash(
        runtime, [] {}, 60'000);
    for (QWidget* window : {static_cast<QWidget*>(about), static_cast<QWidget*>(legend),
                            static_cast<QWidget*>(splash)})
    {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        EXPECT_EQ(UnnamedControls(*window).join("; ").toStdString(), "");
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(splash)->text(QAccessible::Name), "VantorCL");
}

// The description label shows only blanks: a screen reader should pass over it, not stop on a
// label named by its blanks; given a text, it is a label named by it again.
TEST_F(AccessibleNamesTest, TheAboutBoxsBlankLabelIsAnEmptyArea)
{
    WriteListVersion("1.54");
    QWidget owner;
    auto* about = new FrmAbout(runtime, &owner);
    about->show();
    auto* label = about->findChild<QLabel*>(QStringLiteral("lblDescription"));
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->text().trimmed(), QString());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), QString());
    EXPECT_EQ(iface->role(), QAccessible::Client);
    label->setText(QStringLiteral("A description"));
    EXPECT_EQ(iface->text(QAccessible::Name), "A description");
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    // The other labels are Qt's as they were.
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(
        about->findChild<QLabel*>(QStringLiteral("lblTitle")));
    EXPECT_EQ(title->role(), QAccessible::StaticText);
    EXPECT_FALSE(title->text(QAccessible::Name).isEmpty());
}

// A screen reader reads a dialog's loose labels only from three words on: the box is described
// by all its texts, top to bottom, and each text label says it labels the box, so that it is
// not read again as a loose label. The list version is as read, an ampersand too.
TEST_F(AccessibleNamesTest, TheAboutBoxIsDescribedByItsTextsWhichLabelIt)
{
    WriteListVersion("1.54 & more");
    QWidget owner;
    auto* about = new FrmAbout(runtime, &owner);
    about->show();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(about);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(QAccessible::Description).toStdString(),
              "VantorCL\nVersion 1.1.54\nVantor Compatibility List version 1.54 & more");
    for (const char* name : {"lblTitle", "lblVersion", "Label1", "lblDescription"})
    {
        SCOPED_TRACE(name);
        auto* label = about->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(iface, nullptr);
        const auto relations = iface->relations(QAccessible::AllRelations);
        if (std::string_view(name) == "lblDescription")
        {
            EXPECT_TRUE(relations.isEmpty());
            continue;
        }
        ASSERT_EQ(relations.size(), 1);
        EXPECT_EQ(relations[0].first, box);
        EXPECT_EQ(relations[0].second, QAccessible::Labelled);
        EXPECT_TRUE(iface->relations(QAccessible::Controller).isEmpty());
        EXPECT_EQ(iface->text(QAccessible::Name), label->text());
    }
    // The box keeps its own name: it is labelled by none of them.
    EXPECT_EQ(box->text(QAccessible::Name), "About VantorCL");
    EXPECT_TRUE(box->relations(QAccessible::Label).isEmpty());
}

} // namespace
} // namespace vantorcl::testing
