#include "ui/runtime/x11_window_manager.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef VANTORCL_WITH_XCB
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <xcb/xcb.h>
#endif

namespace vantorcl
{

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

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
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
    if (Values(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW)
            .empty())
    {
        return false;
    }
    const auto supported =
        Values(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

// The frame extents set on `window` (left, right, top, bottom), if they are.
std::optional<QMargins> ExtentsOf(xcb_connection_t* connection, xcb_window_t window,
                                  xcb_atom_t extents)
{
    const auto values = Values(connection, window, extents, XCB_ATOM_CARDINAL);
    if (values.size() != 4)
    {
        return std::nullopt;
    }
    return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                    static_cast<int>(values[1]), static_cast<int>(values[3]));
}

} // namespace

std::optional<QMargins> RequestFrameExtents(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
    {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootOf(connection, id);
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || !WindowManagerSupports(connection, root, request))
    {
        return std::nullopt;
    }

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The window manager answers within a few milliseconds by setting the property, later on
    // a busy machine; the window is not on screen yet, so the wait is not seen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (const std::optional<QMargins> margins = ExtentsOf(connection, id, extents))
        {
            return margins;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

std::optional<QMargins> FrameExtents(const QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created))
    {
        return std::nullopt;
    }
    return ExtentsOf(connection, static_cast<xcb_window_t>(window.winId()),
                     Atom(connection, "_NET_FRAME_EXTENTS"));
}

void LeaveOutOfTaskBars(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
    {
        return;
    }
    // Qt adds its own states to this list when it maps the window.
    const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()),
                        Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
}

#else

std::optional<QMargins> RequestFrameExtents(QWidget&)
{
    return std::nullopt;
}

std::optional<QMargins> FrameExtents(const QWidget&)
{
    return std::nullopt;
}

void LeaveOutOfTaskBars(QWidget&) {}

#endif

} // namespace vantorcl
