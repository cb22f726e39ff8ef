#include "ui/runtime/x11_window_manager.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

#ifdef VANTORCL_WITH_XCB
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <xcb/xcb.h>
#endif

namespace vantorcl
{

QPointF InQtPixels(QPointF onScreen, const QWidget& window)
{
    const QPointF origin =
        window.screen() != nullptr ? QPointF(window.screen()->geometry().topLeft()) : QPointF();
    return (onScreen - origin) / window.devicePixelRatioF() + origin;
}

#ifdef VANTORCL_WITH_XCB

namespace
{

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* Connection()
{
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The atoms this file uses, interned together once for the connection: each look-up is a
// round trip to the X server.
struct Atoms
{
    xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t fullscreen = XCB_ATOM_NONE;
    xcb_atom_t maximizedVert = XCB_ATOM_NONE;
    xcb_atom_t maximizedHorz = XCB_ATOM_NONE;
    xcb_atom_t workArea = XCB_ATOM_NONE;
    xcb_atom_t currentDesktop = XCB_ATOM_NONE;
    xcb_atom_t motifWmHints = XCB_ATOM_NONE;
};

const Atoms& AtomsOf(xcb_connection_t* connection)
{
    static xcb_connection_t* interned = nullptr;
    static Atoms atoms;
    if (connection == interned)
    {
        return atoms;
    }
    const std::array<std::pair<const char*, xcb_atom_t*>, 12> names = {{
        {"_NET_SUPPORTING_WM_CHECK", &atoms.supportingWmCheck},
        {"_NET_SUPPORTED", &atoms.supported},
        {"_NET_REQUEST_FRAME_EXTENTS", &atoms.requestFrameExtents},
        {"_NET_FRAME_EXTENTS", &atoms.frameExtents},
        {"_NET_WM_STATE", &atoms.wmState},
        {"_NET_WM_STATE_SKIP_TASKBAR", &atoms.skipTaskbar},
        {"_NET_WM_STATE_FULLSCREEN", &atoms.fullscreen},
        {"_NET_WM_STATE_MAXIMIZED_VERT", &atoms.maximizedVert},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &atoms.maximizedHorz},
        {"_NET_WORKAREA", &atoms.workArea},
        {"_NET_CURRENT_DESKTOP", &atoms.currentDesktop},
        {"_MOTIF_WM_HINTS", &atoms.motifWmHints},
    }};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        cookies[i] = xcb_intern_atom(
            connection, 0, static_cast<std::uint16_t>(std::strlen(names[i].first)), names[i].first);
    }
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        *names[i].second = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    interned = connection;
    return atoms;
}

// The X server's geometry of `window`: its size, its place in its parent and its root; none
// where the window is gone.
Reply<xcb_get_geometry_reply_t> GeometryOf(xcb_connection_t* connection, xcb_window_t window)
{
    return Reply<xcb_get_geometry_reply_t>(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> reply = GeometryOf(connection, window);
    return reply != nullptr ? reply->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// The 32-bit values of a property, all of them (a window manager may name a hundred
// features and more), empty when it is unset. The length is asked for in 4-byte units, so
// that the server's count of bytes stays within 32 bits.
std::vector<std::uint32_t> Values(xcb_connection_t* connection, xcb_window_t window,
                                  xcb_atom_t property, xcb_atom_t type)
{
    constexpr std::uint32_t kWholeProperty = std::numeric_limits<std::uint32_t>::max() / 4;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, kWholeProperty),
        nullptr));
    if (reply == nullptr || reply->format != 32)
    {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values,
                                      values + xcb_get_property_value_length(reply.get()) / 4);
}

// Whether a window manager runs that says it answers `feature`.
bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const Atoms& atoms = AtomsOf(connection);
    if (Values(connection, root, atoms.supportingWmCheck, XCB_ATOM_WINDOW).empty())
    {
        return false;
    }
    const auto supported = Values(connection, root, atoms.supported, XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

// What a watcher is told of.
enum class Watched
{
    // The frame extents, as the X server delivers their change.
    kFrameExtents,
    // The frame extents, the state and the window's place and size, once Qt has taken the
    // event in.
    kEveryChange,
};

// Hands each change the window manager makes to a watched window to its watchers, as Qt
// delivers the X events; Qt goes on to handle every event itself.
class WindowManagerWatch final : public QAbstractNativeEventFilter
{
public:
    static WindowManagerWatch& Instance()
    {
        static WindowManagerWatch* watch = nullptr;
        if (watch == nullptr)
        {
            watch = new WindowManagerWatch;
            QCoreApplication::instance()->installNativeEventFilter(watch);
            // Goes with the application, which tests make again.
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed,
                             []
                             {
                                 delete watch;
                                 watch = nullptr;
                             });
        }
        return *watch;
    }

    void Add(QObject& context, xcb_window_t window, const Atoms& atoms, Watched watched,
             std::function<void()> changed)
    {
        m_extents = atoms.frameExtents;
        m_state = atoms.wmState;
        m_watchers.push_back(
            {&context, window, watched, std::move(changed), std::make_shared<bool>(false)});
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
        {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t window = XCB_WINDOW_NONE;
        bool extents = false;
        switch (event->response_type & ~0x80)
        {
        case XCB_PROPERTY_NOTIFY:
        {
            const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
            if (notify->atom != m_extents && notify->atom != m_state)
            {
                return false;
            }
            window = notify->window;
            extents = notify->atom == m_extents;
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            window = static_cast<const xcb_configure_notify_event_t*>(message)->window;
            break;
        default:
            return false;
        }
        std::erase_if(m_watchers,
                      [](const Watcher& watcher) { return watcher.context == nullptr; });
        // A watcher may add or end watches of its own.
        std::vector<std::function<void()>> calls;
        for (const Watcher& watcher : m_watchers)
        {
            if (watcher.window != window)
            {
                continue;
            }
            if (watcher.watched == Watched::kFrameExtents)
            {
                if (extents)
                {
                    calls.push_back(watcher.changed);
                }
            }
            else if (!*watcher.pending)
            {
                // One call for a burst of events, after Qt has handled them all.
                *watcher.pending = true;
                QMetaObject::invokeMethod(
                    watcher.context.data(),
                    [pending = watcher.pending, changed = watcher.changed]
                    {
                        *pending = false;
                        changed();
                    },
                    Qt::QueuedConnection);
            }
        }
        for (const std::function<void()>& call : calls)
        {
            call();
        }
        return false;
    }

private:
    struct Watcher
    {
        QPointer<QObject> context;
        xcb_window_t window;
        Watched watched;
        std::function<void()> changed;
        std::shared_ptr<bool> pending;
    };

    WindowManagerWatch() = default;

    xcb_atom_t m_extents = XCB_ATOM_NONE;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    std::vector<Watcher> m_watchers;
};

// Sends the window manager a message about `window` the way EWMH asks a client to: to the
// root window, for the window manager's substructure redirect.
void SendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const std::array<std::uint32_t, 5>& data)
{
    const xcb_window_t root = RootOf(connection, window);
    if (root == XCB_WINDOW_NONE)
    {
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Watches `window` for `watched`, once it has a native window. Qt asks for the property and
// structure changes of its windows: the events come without more.
void WatchWindow(QObject& context, const QWidget& window, Watched watched,
                 std::function<void()> changed)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created))
    {
        return;
    }
    WindowManagerWatch::Instance().Add(context, static_cast<xcb_window_t>(window.winId()),
                                       AtomsOf(connection), watched, std::move(changed));
}

} // namespace

void RequestFrameExtents(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
    {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootOf(connection, id);
    const xcb_atom_t request = AtomsOf(connection).requestFrameExtents;
    if (root == XCB_WINDOW_NONE || !WindowManagerSupports(connection, root, request))
    {
        return;
    }
    SendToWindowManager(connection, id, request, {});
}

std::optional<QMargins> FrameExtents(const QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created))
    {
        return std::nullopt;
    }
    // left, right, top, bottom
    const auto values = Values(connection, static_cast<xcb_window_t>(window.winId()),
                               AtomsOf(connection).frameExtents, XCB_ATOM_CARDINAL);
    if (values.size() != 4)
    {
        return std::nullopt;
    }
    return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                    static_cast<int>(values[1]), static_cast<int>(values[3]));
}

std::optional<QRect> FrameOnScreen(const QWidget& window)
{
    const std::optional<QMargins> extents = FrameExtents(window);
    xcb_connection_t* connection = Connection();
    if (!extents || connection == nullptr)
    {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Reply<xcb_get_geometry_reply_t> geometry = GeometryOf(connection, id);
    if (geometry == nullptr)
    {
        return std::nullopt;
    }
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
    if (origin == nullptr)
    {
        return std::nullopt;
    }
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height)
        .marginsAdded(*extents);
}

void OnFrameExtentsChange(QObject& context, const QWidget& window, std::function<void()> changed)
{
    WatchWindow(context, window, Watched::kFrameExtents, std::move(changed));
}

void OnWindowManagerChange(QObject& context, const QWidget& window, std::function<void()> changed)
{
    WatchWindow(context, window, Watched::kEveryChange, std::move(changed));
}

bool FillsTheScreen(const QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created))
    {
        return false;
    }
    const Atoms& atoms = AtomsOf(connection);
    const auto states =
        Values(connection, static_cast<xcb_window_t>(window.winId()), atoms.wmState, XCB_ATOM_ATOM);
    return std::any_of(states.begin(), states.end(),
                       [&](std::uint32_t state)
                       {
                           return state == atoms.fullscreen || state == atoms.maximizedVert ||
                                  state == atoms.maximizedHorz;
                       });
}

void AskToLeaveFillingStates(const QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created))
    {
        return;
    }
    // The action (remove), up to two states, and the source (an application).
    constexpr std::uint32_t kRemove = 0;
    constexpr std::uint32_t kFromAnApplication = 1;
    const Atoms& atoms = AtomsOf(connection);
    const auto id = static_cast<xcb_window_t>(window.winId());
    SendToWindowManager(connection, id, atoms.wmState,
                        {kRemove, atoms.fullscreen, XCB_ATOM_NONE, kFromAnApplication, 0});
    SendToWindowManager(connection, id, atoms.wmState,
                        {kRemove, atoms.maximizedVert, atoms.maximizedHorz, kFromAnApplication, 0});
}

std::optional<QSize> SizeOnScreen(const QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created))
    {
        return std::nullopt;
    }
    const Reply<xcb_get_geometry_reply_t> geometry =
        GeometryOf(connection, static_cast<xcb_window_t>(window.winId()));
    if (geometry == nullptr)
    {
        return std::nullopt;
    }
    return QSize(geometry->width, geometry->height);
}

void AskForSizeOnScreen(const QWidget& window, QSize size)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created) || size.isEmpty())
    {
        return;
    }
    const std::array<std::uint32_t, 2> values = {static_cast<std::uint32_t>(size.width()),
                                                 static_cast<std::uint32_t>(size.height())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values.data());
    xcb_flush(connection);
}

std::optional<QRect> WorkAreaOnScreen(const QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created) ||
        window.screen() == nullptr)
    {
        return std::nullopt;
    }
    const xcb_window_t root = RootOf(connection, static_cast<xcb_window_t>(window.winId()));
    if (root == XCB_WINDOW_NONE)
    {
        return std::nullopt;
    }
    const Atoms& atoms = AtomsOf(connection);
    // x, y, width and height for each desktop.
    const auto areas = Values(connection, root, atoms.workArea, XCB_ATOM_CARDINAL);
    const auto current = Values(connection, root, atoms.currentDesktop, XCB_ATOM_CARDINAL);
    const std::size_t desktop = current.empty() ? 0 : current.front();
    if (areas.size() < 4 * (desktop + 1))
    {
        return std::nullopt;
    }
    const QRect area(static_cast<int>(areas[4 * desktop]), static_cast<int>(areas[4 * desktop + 1]),
                     static_cast<int>(areas[4 * desktop + 2]),
                     static_cast<int>(areas[4 * desktop + 3]));
    // The screen in the X server's pixels: Qt keeps its top left corner and scales from there.
    const QRect screen = window.screen()->geometry();
    const QRect onScreen(screen.topLeft(),
                         (QSizeF(screen.size()) * window.devicePixelRatioF()).toSize());
    const QRect shared = area.intersected(onScreen);
    return shared.isEmpty() ? std::nullopt : std::optional<QRect>(shared);
}

void LeaveOutOfTaskBars(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
    {
        return;
    }
    // Qt adds its own states to this list when it maps the window.
    const Atoms& atoms = AtomsOf(connection);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()),
                        atoms.wmState, XCB_ATOM_ATOM, 32, 1, &atoms.skipTaskbar);
    xcb_flush(connection);
}

void AskForNoDecoration(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
    {
        return;
    }
    // The Motif hints: flags (the decorations are given), functions, decorations (none), input
    // mode, status.
    constexpr std::uint32_t kDecorationsGiven = 2;
    const std::array<std::uint32_t, 5> hints = {kDecorationsGiven, 0, 0, 0, 0};
    const xcb_atom_t atom = AtomsOf(connection).motifWmHints;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, atom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    xcb_flush(connection);
}

#else

void RequestFrameExtents(QWidget&) {}

std::optional<QMargins> FrameExtents(const QWidget&)
{
    return std::nullopt;
}

std::optional<QRect> FrameOnScreen(const QWidget&)
{
    return std::nullopt;
}

void OnFrameExtentsChange(QObject&, const QWidget&, std::function<void()>) {}

void OnWindowManagerChange(QObject&, const QWidget&, std::function<void()>) {}

bool FillsTheScreen(const QWidget&)
{
    return false;
}

void AskToLeaveFillingStates(const QWidget&) {}

std::optional<QSize> SizeOnScreen(const QWidget&)
{
    return std::nullopt;
}

void AskForSizeOnScreen(const QWidget&, QSize) {}

std::optional<QRect> WorkAreaOnScreen(const QWidget&)
{
    return std::nullopt;
}

void LeaveOutOfTaskBars(QWidget&) {}

void AskForNoDecoration(QWidget&) {}

#endif

} // namespace vantorcl
