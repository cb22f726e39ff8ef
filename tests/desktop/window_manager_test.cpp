// What the window manager makes of our windows on a real screen: their frames, where they
// stand, what it offers on them, how they close and how they stack. Runs under every window
// manager with-desktop.sh knows.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>
#include <xcb/xcb.h>

#include "list/message_presenter.h"
#include "tests/desktop/x_desktop.h"
#include "tests/ui/main/form2_fixture.h"
#include "ui/runtime/qt_message_presenter.h"
#include "ui/windows/form3.h"
#include "ui/windows/frm_about.h"
#include "ui/windows/frm_splash.h"

namespace vantorcl
{
namespace
{

using testing::FrameOnScreen;

// Where a window is to stand.
enum class Centre
{
    kScreen,
    kOwner,
};

// One modal window of the program, as the user opens it.
struct ModalWindow
{
    const char* name;
    std::function<void(FormRuntime&, QWidget&)> open;
    Centre centre;
    // A box closes on Escape; the legend takes no keys.
    bool escapeCloses;
    // The legend has a task-bar button of its own where the desktop lists owned windows in
    // its task bar; the boxes never have one.
    bool ownTaskBarButton;
};

const std::vector<ModalWindow>& ModalWindows()
{
    static const std::vector<ModalWindow> windows = {
        {"About box", [](FormRuntime& runtime, QWidget& owner) { ShowAboutBox(runtime, &owner); },
         Centre::kScreen, true, false},
        {"legend",
         [](FormRuntime& runtime, QWidget& owner) { ShowPlayabilityLegend(runtime, &owner); },
         Centre::kOwner, false, true},
        {"message box",
         [](FormRuntime&, QWidget&) { QtMessagePresenter().ShowMessage(kEmptyKeywordMessage); },
         Centre::kOwner, true, false},
    };
    return windows;
}

// Actions some window managers offer on every window with a title bar, whatever its hints
// and its fixed size say: their policy, not ours. A fixed window keeps its size all the same.
bool OffersAnyway(const QString& action)
{
    const QString name = testing::WindowManagerName();
    if (action == QLatin1String("MINIMIZE"))
    {
        return name == QLatin1String("openbox") || name == QLatin1String("kwin");
    }
    if (action == QLatin1String("FULLSCREEN"))
    {
        return name == QLatin1String("openbox") || name == QLatin1String("xfwm4") ||
               name == QLatin1String("icewm");
    }
    if (action == QLatin1String("RESIZE"))
    {
        return name == QLatin1String("icewm");
    }
    return false;
}

constexpr bool kFromFirstAppearance = true;

// Waits until the window manager has handled every request made so far about `window`, its
// frame is as `wanted` says, and it stays so once the program has answered what came of them:
// the one wait for a box's frame after a request. The deadline is one only a fault reaches: a
// busy machine makes the answers late, never wrong.
bool WaitForFrame(const QWidget& window, const std::function<bool()>& wanted)
{
    constexpr int kDeadlineMs = 30000;
    testing::Settle(window);
    if (!QTest::qWaitFor(wanted, kDeadlineMs))
    {
        return false;
    }
    testing::Settle(window);
    return wanted();
}

class WindowManagerTest : public testing::Form2Test
{
protected:
    // In the X server's pixels, as the frames are measured: at a scale other than 100 %
    // these are not Qt's.
    static QPoint ScreenCentre() { return testing::WorkAreaOnScreen().center(); }

    // Opens the main window and waits until it is framed, placed for good (where the window
    // manager told no frame ahead, it is placed again once framed) and active.
    void OpenFramed()
    {
        Open();
        ASSERT_TRUE(testing::WaitUntilFramed(*form));
        testing::Settle(*form);
        ASSERT_TRUE(testing::WaitUntilActive(*form));
    }

    // Opens `window` over the main window, runs `check` on it once it is framed (the check
    // may close it), then closes it if it is still open.
    template <typename Check> void WithModal(const ModalWindow& window, Check check)
    {
        // Where the user opens each of them: in the main window, active again after the
        // window opened before.
        ASSERT_TRUE(testing::WaitUntilActive(*form));
        bool checked = false;
        QTimer::singleShot(0,
                           [&]
                           {
                               QPointer<QWidget> modal = QApplication::activeModalWidget();
                               ASSERT_NE(modal, nullptr);
                               ASSERT_TRUE(testing::WaitUntilFramed(*modal));
                               check(*modal);
                               checked = true;
                               if (modal != nullptr && modal->isVisible())
                               {
                                   modal->close();
                               }
                           });
        window.open(*runtime, *form);
        EXPECT_TRUE(checked);
    }

    // Moves the framed main window away from the middle of the screen, so that "centred on
    // the screen" and "centred over the main window" give different places.
    void MoveMainWindowAside()
    {
        form->move(40, 30);
        ASSERT_TRUE(
            WaitForFrame(*form, [&] { return FrameOnScreen(*form).center() != ScreenCentre(); }))
            << "still centred";
    }
};

// The frame of `window` has its centre within 2 pixels of `centre` and stays there. From its
// first appearance where the window manager told the frame before the window was mapped or
// knows it from a window mapped before; else the window is placed again once it is framed.
// A frame told only after the window appeared (a busy machine) may differ from the one it was
// placed with by a pixel or two, and the window follows: it stays centred all the same.
QPoint ExpectFrameCentredOn(const QWidget& window, QPoint centre, bool fromFirstAppearance)
{
    if (!fromFirstAppearance)
    {
        testing::Settle(window);
    }
    const auto expectCentred = [&](const QRect& frame)
    {
        const QPoint off = frame.center() - centre;
        EXPECT_LE(std::abs(off.x()), 2) << "frame at " << frame.x() << "," << frame.y();
        EXPECT_LE(std::abs(off.y()), 2) << "frame at " << frame.x() << "," << frame.y();
        return off;
    };
    const QRect first = FrameOnScreen(window);
    const QPoint off = expectCentred(first);
    testing::Settle(window);
    const QRect settled = FrameOnScreen(window);
    expectCentred(settled);
    EXPECT_LE((settled.topLeft() - first.topLeft()).manhattanLength(), 2)
        << "the window moved after it appeared";
    return off;
}

void Report(const QString& window, const QString& what)
{
    std::cout << "[measured] " << testing::WindowManagerName().toStdString() << " | "
              << window.toStdString() << " | " << what.toStdString() << std::endl;
}

TEST_F(WindowManagerTest, TheMainWindowsFrameIsCentredOnTheScreen)
{
    OpenFramed();
    const bool toldAhead =
        testing::WindowManagerSupports(QStringLiteral("_NET_REQUEST_FRAME_EXTENTS"));
    const QPoint off = ExpectFrameCentredOn(*form, ScreenCentre(), toldAhead);
    Report("main window", QStringLiteral("centre offset %1,%2 (%3)")
                              .arg(off.x())
                              .arg(off.y())
                              .arg(toldAhead ? "frame asked ahead" : "placed again once framed"));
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
TEST_F(WindowManagerTest, TheFrameIsKnownWhereTheWindowManagerNamesManyFeatures)
{
    if (!testing::WindowManagerSupports(QStringLiteral("_NET_REQUEST_FRAME_EXTENTS")))
    {
        GTEST_SKIP() << "this window manager tells no frame before mapping";
    }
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
        testing::kDesktopDeadlineMs));

    OpenFramed();
    ExpectFrameCentredOn(*form, ScreenCentre(), kFromFirstAppearance);
}

TEST_F(WindowManagerTest, EveryModalWindowsFrameIsCentredWhereItBelongs)
{
    OpenFramed();
    MoveMainWindowAside();
    const QRect owner = FrameOnScreen(*form);
    for (const ModalWindow& modal : ModalWindows())
    {
        SCOPED_TRACE(modal.name);
        WithModal(modal,
                  [&](QWidget& window)
                  {
                      const QPoint off = ExpectFrameCentredOn(
                          window, modal.centre == Centre::kScreen ? ScreenCentre() : owner.center(),
                          kFromFirstAppearance);
                      Report(modal.name,
                             QStringLiteral("centre offset %1,%2").arg(off.x()).arg(off.y()));
                  });
    }
}

TEST_F(WindowManagerTest, TheSplashIsCentredOnTheScreenWithoutAFrame)
{
    auto* splash = new FrmSplash(
        *runtime, [] {}, 60000);
    splash->show();
    ASSERT_TRUE(testing::WaitUntilViewable(*splash));
    testing::Settle(*splash);
    const std::optional<QMargins> extents = testing::FrameExtents(*splash);
    EXPECT_TRUE(!extents || extents->isNull()) << "a frame of " << extents->top() << " at the top";
    EXPECT_FALSE(testing::ListedForTaskBars(*splash));
    const QPoint off = FrameOnScreen(*splash).center() - ScreenCentre();
    EXPECT_LE(std::abs(off.x()), 2);
    EXPECT_LE(std::abs(off.y()), 2);
    Report("splash", QStringLiteral("frameless, centre offset %1,%2, task bar %3")
                         .arg(off.x())
                         .arg(off.y())
                         .arg(testing::ListedForTaskBars(*splash) ? "listed" : "not listed"));
    runtime->Forms().Unload(splash);
}

TEST_F(WindowManagerTest, TheMainWindowOffersWhatItsSizableBorderHas)
{
    OpenFramed();
    const QStringList actions = testing::AllowedActions(*form);
    for (const char* action : {"MOVE", "RESIZE", "MINIMIZE", "MAXIMIZE_HORZ", "CLOSE"})
    {
        EXPECT_TRUE(actions.contains(QLatin1String(action)))
            << action << " not in " << actions.join(' ').toStdString();
    }
    EXPECT_GT(testing::FrameExtents(*form).value_or(QMargins()).top(), 0) << "no title bar";
    EXPECT_TRUE(testing::ListedForTaskBars(*form));
    Report("main window", QStringLiteral("framed, actions %1, task bar %2")
                              .arg(actions.join(' '))
                              .arg(testing::ListedForTaskBars(*form) ? "listed" : "not listed"));
}

// The start-up's message box, shown before any other window of the program: it stands for the
// program in task bars, with the program's icon.
TEST_F(WindowManagerTest, AMessageBoxWithoutAnOwnerIsListedWithTheProgramsIcon)
{
    bool checked = false;
    QTimer::singleShot(
        0,
        [&]
        {
            QPointer<QWidget> box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(testing::WaitUntilFramed(*box));
            EXPECT_TRUE(testing::ListedForTaskBars(*box));
            const QString icon =
                testing::RunTool(QStringLiteral("xprop"),
                                 {QStringLiteral("-id"), QString::number(box->winId()),
                                  QStringLiteral("-notype"), QStringLiteral("_NET_WM_ICON")});
            EXPECT_TRUE(icon.startsWith(QLatin1String("_NET_WM_ICON = ")))
                << icon.left(80).toStdString();
            Report("message box without owner",
                   QStringLiteral("task bar %1")
                       .arg(testing::ListedForTaskBars(*box) ? "listed" : "not listed"));
            checked = true;
            box->close();
        });
    QtMessagePresenter().ShowMessage(kListFileErrorMessage);
    EXPECT_TRUE(checked);
}

// A title bar with a close button, moved by the user, of a fixed size, never maximised.
TEST_F(WindowManagerTest, EveryModalWindowHasATitleBarWithACloseButtonAndCanBeMoved)
{
    OpenFramed();
    for (const ModalWindow& modal : ModalWindows())
    {
        SCOPED_TRACE(modal.name);
        WithModal(modal,
                  [&](QWidget& window)
                  {
                      const QStringList actions = testing::AllowedActions(window);
                      const std::string shown = actions.join(' ').toStdString();
                      EXPECT_GT(testing::FrameExtents(window).value_or(QMargins()).top(), 0)
                          << "no title bar";
                      EXPECT_TRUE(actions.contains(QStringLiteral("CLOSE"))) << shown;
                      EXPECT_TRUE(actions.contains(QStringLiteral("MOVE"))) << shown;
                      if (!modal.ownTaskBarButton)
                      {
                          EXPECT_FALSE(testing::ListedForTaskBars(window));
                      }
                      for (const char* never :
                           {"MINIMIZE", "RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "FULLSCREEN"})
                      {
                          if (!OffersAnyway(QLatin1String(never)))
                          {
                              EXPECT_FALSE(actions.contains(QLatin1String(never)))
                                  << never << " in " << shown;
                          }
                      }
                      // A resize asked through the window manager leaves the size as it is.
                      const QSize size = window.size();
                      const auto ownSize = [&]
                      {
                          // The frame in the screen's pixels, the size in Qt's.
                          const QSize shown = (QSizeF(size) * window.devicePixelRatioF()).toSize();
                          return testing::FrameOnScreen(window).size() ==
                                 shown.grownBy(testing::FrameExtents(window).value_or(QMargins()));
                      };
                      ASSERT_TRUE(WaitForFrame(window, ownSize)) << "not settled";
                      testing::RunTool(QStringLiteral("wmctrl"),
                                       {QStringLiteral("-i"), QStringLiteral("-r"),
                                        QString::number(window.winId()), QStringLiteral("-e"),
                                        QStringLiteral("0,-1,-1,%1,%2")
                                            .arg(size.width() + 100)
                                            .arg(size.height() + 100)});
                      EXPECT_TRUE(WaitForFrame(window, ownSize))
                          << "resized to " << testing::FrameOnScreen(window).width() << "x"
                          << testing::FrameOnScreen(window).height();
                      Report(
                          modal.name,
                          QStringLiteral("framed (top %1), actions %2, task bar %3")
                              .arg(testing::FrameExtents(window).value_or(QMargins()).top())
                              .arg(actions.join(' '))
                              .arg(testing::ListedForTaskBars(window) ? "listed" : "not listed"));
                  });
    }
}

// Counts the X server's news of a new keyboard (XkbNewKeyboardNotify) that reach the program,
// up to the change of a property of `marker` that it makes itself: what came before that
// change has come through once it is seen.
class NewKeyboardNews final : public QAbstractNativeEventFilter
{
public:
    explicit NewKeyboardNews(const QWidget& marker)
        : m_marker(static_cast<xcb_window_t>(marker.winId()))
    {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        m_connection = x11 != nullptr ? x11->connection() : nullptr;
        if (m_connection == nullptr)
        {
            return;
        }
        static constexpr char kXkb[] = "XKEYBOARD";
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
            m_connection,
            xcb_query_extension(m_connection, static_cast<std::uint16_t>(std::strlen(kXkb)), kXkb),
            nullptr);
        if (reply != nullptr && reply->present != 0)
        {
            m_xkbEvent = reply->first_event;
        }
        std::free(reply);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    NewKeyboardNews(const NewKeyboardNews&) = delete;
    NewKeyboardNews& operator=(const NewKeyboardNews&) = delete;

    ~NewKeyboardNews() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool Ready() const { return m_connection != nullptr && m_xkbEvent != 0; }

    // Changes the marker's name and returns once the program has seen the change come back.
    bool Mark()
    {
        static constexpr char kName[] = "marked";
        m_marked = false;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_marker, XCB_ATOM_WM_ICON_NAME,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(std::strlen(kName)),
                            kName);
        xcb_flush(m_connection);
        return QTest::qWaitFor([this] { return m_marked; }, testing::kDesktopDeadlineMs);
    }

    int Count() const { return m_news; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
        {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t type = event->response_type & ~0x80;
        // An XKB event names its kind in the byte after its type; 0 is a new keyboard.
        if (type == m_xkbEvent && event->pad0 == 0)
        {
            ++m_news;
        }
        if (type == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == m_marker)
        {
            m_marked = true;
        }
        return false;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_marker;
    std::uint8_t m_xkbEvent = 0;
    int m_news = 0;
    bool m_marked = false;
};

// The keys a test presses come through the X server's test keyboard (xdotool's). The first key
// sent through it makes it the core keyboard, and every client hears of a new keyboard; the
// window manager grabs its keys again on that news, and a key pressed meanwhile goes past it to
// the window (Alt+F4 closing nothing). The desktop has sent its first key before the test.
TEST_F(WindowManagerTest, KeysComeFromTheKeyboardTheWindowManagerHasGrabbedOn)
{
    OpenFramed();
    NewKeyboardNews news(*form);
    ASSERT_TRUE(news.Ready());
    ASSERT_TRUE(news.Mark());
    const int before = news.Count();
    testing::RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")});
    ASSERT_TRUE(news.Mark());
    EXPECT_EQ(news.Count(), before) << "the test's first key brought a new keyboard";
}

// The ways a user closes a window through the window manager: its close button (which sends
// the close request a pager or task bar sends too) and its key.
struct ClosingWay
{
    const char* name;
    std::function<void(const QWidget&)> close;
};

TEST_F(WindowManagerTest, EveryModalWindowClosesThroughTheWindowManager)
{
    const std::vector<ClosingWay> ways = {
        {"close request",
         [](const QWidget& window)
         {
             testing::RunTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"),
                                                         QString::number(window.winId())});
         }},
        {"Alt+F4",
         [](const QWidget&) {
             testing::RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), "alt+F4"});
         }},
    };
    OpenFramed();
    for (const ModalWindow& modal : ModalWindows())
    {
        for (const ClosingWay& way : ways)
        {
            SCOPED_TRACE(std::string(modal.name) + " by " + way.name);
            WithModal(modal,
                      [&](QWidget& window)
                      {
                          QPointer<QWidget> shown = &window;
                          ASSERT_TRUE(testing::WaitUntilActive(window));
                          way.close(window);
                          EXPECT_TRUE(QTest::qWaitFor(
                              [&] { return shown == nullptr || !shown->isVisible(); },
                              testing::kDesktopDeadlineMs));
                      });
        }
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form->isVisible());
}

// Whether the release of `key` has reached `window`, which has then handled its press.
class KeyReleaseWatch final : public QObject
{
public:
    KeyReleaseWatch(const QWidget& window, int key) : m_window(window), m_key(key)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool Seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && watched->isWidgetType() &&
            static_cast<const QWidget*>(watched)->window() == &m_window &&
            static_cast<const QKeyEvent*>(event)->key() == m_key)
        {
            m_seen = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget& m_window;
    int m_key;
    bool m_seen = false;
};

TEST_F(WindowManagerTest, EscapeClosesTheBoxesButNotTheLegend)
{
    OpenFramed();
    for (const ModalWindow& modal : ModalWindows())
    {
        SCOPED_TRACE(modal.name);
        WithModal(modal,
                  [&](QWidget& window)
                  {
                      QPointer<QWidget> shown = &window;
                      ASSERT_TRUE(testing::WaitUntilActive(window));
                      const KeyReleaseWatch released(window, Qt::Key_Escape);
                      testing::RunTool(QStringLiteral("xdotool"),
                                       {QStringLiteral("key"), QStringLiteral("Escape")});
                      // Closed on the press, or still open once the press is handled: the
                      // release comes after it.
                      const auto closed = [&] { return shown == nullptr || !shown->isVisible(); };
                      ASSERT_TRUE(QTest::qWaitFor([&] { return closed() || released.Seen(); },
                                                  testing::kDesktopDeadlineMs))
                          << "Escape reached neither the window nor its closing";
                      EXPECT_EQ(closed(), modal.escapeCloses);
                  });
    }
}

// A click on the blocked main window's title bar leaves the modal window in front of it.
TEST_F(WindowManagerTest, EveryModalWindowStaysAboveTheMainWindowWhenItIsClicked)
{
    OpenFramed();
    for (const ModalWindow& modal : ModalWindows())
    {
        SCOPED_TRACE(modal.name);
        WithModal(modal,
                  [&](QWidget& window)
                  {
                      // The window manager may restack a little after it mapped the window.
                      ASSERT_TRUE(QTest::qWaitFor([&]
                                                  { return testing::StackedAbove(window, *form); },
                                                  testing::kDesktopDeadlineMs));
                      const QRect frame = FrameOnScreen(*form);
                      const int titleBar = testing::FrameExtents(*form).value_or(QMargins()).top();
                      // Left of the middle, where the modal window does not lie.
                      const QPoint at(frame.left() + 60, frame.top() + titleBar / 2);
                      testing::RunTool(QStringLiteral("xdotool"),
                                       {QStringLiteral("mousemove"), QString::number(at.x()),
                                        QString::number(at.y()), QStringLiteral("click"),
                                        QStringLiteral("1")});
                      testing::Settle(*form);
                      const bool above = testing::StackedAbove(window, *form);
                      EXPECT_TRUE(above);
                      Report(modal.name, above ? QStringLiteral("stays above its owner")
                                               : QStringLiteral("falls behind its owner"));
                  });
    }
}

// A click on the blocked main window, which takes no input, leaves the modal window the
// active one, so that its key (Alt+F4) closes the modal window in front rather than nothing.
TEST_F(WindowManagerTest, AClickOnTheBlockedMainWindowLeavesTheModalWindowActive)
{
    OpenFramed();
    for (const ModalWindow& modal : ModalWindows())
    {
        SCOPED_TRACE(modal.name);
        WithModal(modal,
                  [&](QWidget& window)
                  {
                      QPointer<QWidget> shown = &window;
                      ASSERT_TRUE(testing::WaitUntilActive(window));
                      // In the list, left of the modal window, which lies in the middle.
                      const QRect list = testing::ControlOnScreen(*form->centralWidget());
                      const QPoint at(list.left() + 20, list.top() + list.height() / 2);
                      ASSERT_FALSE(FrameOnScreen(window).contains(at));
                      testing::RunTool(QStringLiteral("xdotool"),
                                       {QStringLiteral("mousemove"), QString::number(at.x()),
                                        QString::number(at.y()), QStringLiteral("click"),
                                        QStringLiteral("1")});
                      testing::Settle(*form);
                      EXPECT_TRUE(testing::WaitUntilActiveWithoutAsking(window))
                          << "the blocked main window took the activation";
                      testing::RunTool(QStringLiteral("xdotool"),
                                       {QStringLiteral("key"), QStringLiteral("alt+F4")});
                      EXPECT_TRUE(
                          QTest::qWaitFor([&] { return shown == nullptr || !shown->isVisible(); },
                                          testing::kDesktopDeadlineMs))
                          << "Alt+F4 closed nothing";
                      EXPECT_TRUE(form->isVisible());
                  });
        // The main window is the active one again, for the program as for the window manager.
        EXPECT_TRUE(testing::WaitUntilActiveWithoutAsking(*form));
    }
}

// A request that a window fill the screen, in the steps a user takes.
struct FillingAsk
{
    const char* name;
    std::vector<std::function<void(const QWidget&)>> steps;
};

// A change of the window's state asked through the window manager, as a pager asks it.
std::function<void(const QWidget&)> AskState(const char* change)
{
    return [change](const QWidget& window)
    {
        testing::RunTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"),
                                                    QString::number(window.winId()),
                                                    QStringLiteral("-b"), QLatin1String(change)});
    };
}

// Where the window manager offers fullscreen (or maximising) on a fixed window all the same,
// entering it and leaving it again leaves the window framed, at its size and where it was.
TEST_F(WindowManagerTest, AFixedWindowAskedToFillTheScreenStaysAsItWas)
{
    // icewm's and xfwm4's key for it, pressed in the active window.
    const auto pressAltF11 = [](const QWidget& window)
    {
        ASSERT_TRUE(testing::WaitUntilActive(window));
        testing::RunTool(QStringLiteral("xdotool"),
                         {QStringLiteral("key"), QStringLiteral("alt+F11")});
    };
    const std::vector<FillingAsk> asks = {
        {"Alt+F11", {pressAltF11, pressAltF11}},
        {"fullscreen", {AskState("add,fullscreen"), AskState("remove,fullscreen")}},
        {"maximised",
         {AskState("add,maximized_vert,maximized_horz"),
          AskState("remove,maximized_vert,maximized_horz")}},
    };
    OpenFramed();
    for (const ModalWindow& modal : ModalWindows())
    {
        for (const FillingAsk& ask : asks)
        {
            SCOPED_TRACE(std::string(modal.name) + " " + ask.name);
            WithModal(modal,
                      [&](QWidget& window)
                      {
                          // Where the user asks it: in the active window, placed for good.
                          ASSERT_TRUE(testing::WaitUntilActive(window));
                          testing::Settle(window);
                          const auto inside = [&] {
                              return FrameOnScreen(window) -
                                     testing::FrameExtents(window).value_or(QMargins());
                          };
                          const QRect before = inside();
                          const QSize size = window.size();
                          // Where it was, as the centring rule counts it: its inside (openbox
                          // may frame it again with another title bar around it) within 2
                          // pixels (a window placed again once its frame is known may move by
                          // that), at its size, with its title bar, as the program too sees it.
                          const auto asItWas = [&]
                          {
                              const QRect after = inside();
                              const QPoint moved = after.topLeft() - before.topLeft();
                              return after.size() == before.size() && std::abs(moved.x()) <= 2 &&
                                     std::abs(moved.y()) <= 2 &&
                                     testing::FrameExtents(window).value_or(QMargins()).top() > 0 &&
                                     !testing::HasState(window, QStringLiteral("FULLSCREEN")) &&
                                     window.size() == size &&
                                     (window.windowState() & Qt::WindowFullScreen) == 0;
                          };
                          for (const auto& step : ask.steps)
                          {
                              step(window);
                              const bool back = WaitForFrame(window, asItWas);
                              const QRect after = inside();
                              EXPECT_TRUE(back)
                                  << "at " << after.x() << "," << after.y() << " " << after.width()
                                  << "x" << after.height() << ", was at " << before.x() << ","
                                  << before.y() << " " << before.width() << "x" << before.height();
                          }
                          EXPECT_EQ(window.size(), size);
                      });
        }
    }
}

// Where the window manager minimises a modal window all the same, it comes back with its
// owner: the user never meets a blocked main window with nothing in front of it.
TEST_F(WindowManagerTest, AMinimisedModalWindowComesBackWithItsOwner)
{
    OpenFramed();
    for (const ModalWindow& modal : ModalWindows())
    {
        SCOPED_TRACE(modal.name);
        WithModal(modal,
                  [&](QWidget& window)
                  {
                      testing::RunTool(
                          QStringLiteral("xdotool"),
                          {QStringLiteral("windowminimize"), QString::number(window.winId())});
                      testing::Settle(*form);
                      // Never a blocked main window with nothing in front of it.
                      EXPECT_TRUE(QTest::qWaitFor(
                          [&] {
                              return testing::ViewableOnScreen(window) ||
                                     !testing::ViewableOnScreen(*form);
                          },
                          testing::kDesktopDeadlineMs));
                      const bool minimised = !testing::ViewableOnScreen(window);
                      if (minimised)
                      {
                          // As a click on the main window's task-bar button does.
                          testing::RunTool(QStringLiteral("wmctrl"),
                                           {QStringLiteral("-i"), QStringLiteral("-a"),
                                            QString::number(form->winId())});
                          EXPECT_TRUE(QTest::qWaitFor(
                              [&] {
                                  return testing::ViewableOnScreen(*form) &&
                                         testing::ViewableOnScreen(window);
                              },
                              testing::kDesktopDeadlineMs));
                          testing::Settle(*form);
                          EXPECT_TRUE(testing::StackedAbove(window, *form));
                      }
                      else
                      {
                          EXPECT_TRUE(testing::ViewableOnScreen(*form));
                      }
                      Report(modal.name, minimised ? QStringLiteral("minimised with its owner")
                                                   : QStringLiteral("stays on screen"));
                  });
    }
}

} // namespace
} // namespace vantorcl
