// Where the windows stand on a real screen with a window manager's frame around them, and
// what the window manager offers on them.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <xcb/xcb.h>

#include "list/message_presenter.h"
#include "tests/desktop/x_desktop.h"
#include "tests/ui/main/form2_fixture.h"
#include "ui/runtime/qt_message_presenter.h"
#include "ui/windows/form3.h"
#include "ui/windows/frm_about.h"

namespace vantorcl
{
namespace
{

using testing::FrameOnScreen;

class PlacementTest : public testing::Form2Test
{
protected:
    static QPoint ScreenCentre()
    {
        return QGuiApplication::primaryScreen()->availableGeometry().center();
    }

    // The modal windows of the program: the two Help windows, opened over the main window
    // as its menu opens them, and a message box.
    std::vector<std::function<void()>> ModalOpenings()
    {
        return {[this] { ShowAboutBox(*runtime, form.data()); },
                [this] { ShowPlayabilityLegend(*runtime, form.data()); },
                [] { QtMessagePresenter().ShowMessage(kEmptyKeywordMessage); }};
    }

    // Opens a modal window with `open`, runs `check` on it once it is framed, then closes
    // it.
    template <typename Check> void WithModal(const std::function<void()>& open, Check check)
    {
        bool checked = false;
        QTimer::singleShot(0,
                           [&]
                           {
                               QWidget* modal = QApplication::activeModalWidget();
                               ASSERT_NE(modal, nullptr);
                               ASSERT_TRUE(testing::WaitUntilFramed(*modal));
                               check(*modal);
                               checked = true;
                               modal->close();
                           });
        open();
        EXPECT_TRUE(checked);
    }
    // Moves the framed main window away from the middle of the screen, so that "centred on
    // the screen" and "centred over the main window" give different places.
    void MoveMainWindowAside()
    {
        const QRect before = FrameOnScreen(*form);
        form->move(40, 30);
        ASSERT_TRUE(QTest::qWaitFor([&] { return FrameOnScreen(*form) != before; }, 10000));
        testing::Settle(*form);
        ASSERT_NE(FrameOnScreen(*form).center(), ScreenCentre());
    }
};

// The frame of `window`, just framed, has its centre within 2 pixels of `centre`, and stays
// where it first appeared.
void ExpectFrameCentredOn(const QWidget& window, QPoint centre)
{
    const QRect first = FrameOnScreen(window);
    const QPoint off = first.center() - centre;
    EXPECT_LE(std::abs(off.x()), 2) << "frame at " << first.x() << "," << first.y();
    EXPECT_LE(std::abs(off.y()), 2) << "frame at " << first.x() << "," << first.y();
    testing::Settle(window);
    EXPECT_EQ(FrameOnScreen(window), first) << "the window moved after it appeared";
}

TEST_F(PlacementTest, TheMainWindowsFrameIsCentredOnTheScreenFromItsFirstAppearance)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    ExpectFrameCentredOn(*form, ScreenCentre());
}

// Puts `names` in the root window's list of the features the window manager supports, in
// their place, as a window manager that supports more than openbox would.
void SetSupportedFeatures(const QStringList& names)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    const auto atom = [connection](const QString& name)
    {
        const QByteArray bytes = name.toLatin1();
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(bytes.size()), bytes.data()),
            nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    };
    std::vector<xcb_atom_t> atoms;
    for (const QString& name : names)
    {
        atoms.push_back(atom(name));
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom("_NET_SUPPORTED"),
                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(atoms.size()), atoms.data());
    xcb_flush(connection);
}

// Window managers name the features they support in a list that may be far longer than
// openbox's; the frame is asked for wherever in that list its feature stands.
TEST_F(PlacementTest, TheFrameIsKnownWhereTheWindowManagerNamesManyFeatures)
{
    const QString supported =
        testing::RunTool("xprop", {"-root", "_NET_SUPPORTED"}).section('=', 1).simplified();
    QStringList names;
    for (int i = 1; i <= 100; ++i)
    {
        names << QStringLiteral("_VANTORCL_TEST_FEATURE_%1").arg(i);
    }
    for (const QString& name : supported.split(',', Qt::SkipEmptyParts))
    {
        names << name.trimmed();
    }
    ASSERT_TRUE(names.contains("_NET_REQUEST_FRAME_EXTENTS"));
    SetSupportedFeatures(names);
    ASSERT_TRUE(QTest::qWaitFor(
        []
        {
            return testing::RunTool("xprop", {"-root", "_NET_SUPPORTED"})
                .startsWith("_NET_SUPPORTED(ATOM) = _VANTORCL_TEST_FEATURE_1,");
        },
        10000));

    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    ExpectFrameCentredOn(*form, ScreenCentre());
}

TEST_F(PlacementTest, TheAboutBoxsFrameIsCentredOnTheScreen)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    MoveMainWindowAside();
    WithModal([this] { ShowAboutBox(*runtime, form.data()); },
              [&](QWidget& box) { ExpectFrameCentredOn(box, ScreenCentre()); });
}

TEST_F(PlacementTest, TheLegendsFrameIsCentredOverTheMainWindowsFrame)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    MoveMainWindowAside();
    const QRect owner = FrameOnScreen(*form);
    WithModal([this] { ShowPlayabilityLegend(*runtime, form.data()); },
              [&](QWidget& legend) { ExpectFrameCentredOn(legend, owner.center()); });
}

TEST_F(PlacementTest, AMinimiseAskedOnAModalWindowLeavesAWindowOnScreen)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    for (const auto& open : ModalOpenings())
    {
        WithModal(
            open,
            [&](QWidget& window)
            {
                SCOPED_TRACE(window.objectName().toStdString());
                testing::RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"),
                                                             QString::number(window.winId())});
                testing::Settle(window);
                EXPECT_TRUE(testing::ViewableOnScreen(window) || testing::ViewableOnScreen(*form));
            });
    }
}

TEST_F(PlacementTest, FixedWindowsOfferNeitherMinimiseNorMaximise)
{
    Open();
    ASSERT_TRUE(testing::WaitUntilFramed(*form));
    for (const auto& open : ModalOpenings())
    {
        WithModal(open,
                  [&](QWidget& window)
                  {
                      SCOPED_TRACE(window.objectName().toStdString());
                      const QStringList actions = testing::AllowedActions(window);
                      EXPECT_TRUE(actions.contains(QStringLiteral("CLOSE")))
                          << actions.join(' ').toStdString();
                      EXPECT_FALSE(actions.contains(QStringLiteral("MINIMIZE")))
                          << actions.join(' ').toStdString();
                      EXPECT_FALSE(actions.contains(QStringLiteral("MAXIMIZE_HORZ")));
                      EXPECT_FALSE(actions.contains(QStringLiteral("MAXIMIZE_VERT")));
                  });
    }
}

} // namespace
} // namespace vantorcl
