#include "app/display_reach.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifdef __linux__
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace vantorcl
{
namespace
{

using Kind = QtPlatformTry::Kind;

// The kind of platform a plug-in name such as "xcb" or "wayland-egl:option" names.
Kind KindOf(std::string_view name)
{
    name = name.substr(0, name.find(':'));
    if (name == "xcb")
    {
        return Kind::X11;
    }
    return name.starts_with("wayland") ? Kind::Wayland : Kind::Other;
}

#ifdef __linux__

// An X connection as libxcb makes it, with the function that ends it; nothing where libxcb
// cannot be loaded.
struct XConnection
{
    void* connection;
    bool answered;
    void (*disconnect)(void*);
};

// Connects to the X server at `display` (the library's default, $DISPLAY, when nothing)
// through libxcb, as Qt's xcb platform does.
std::optional<XConnection> ConnectToXServer(const std::optional<std::string>& display)
{
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (xcb == nullptr)
    {
        return std::nullopt;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr)
    {
        return std::nullopt;
    }
    void* connection = connect(display ? display->c_str() : nullptr, nullptr);
    return XConnection{connection, hasError(connection) == 0, disconnect};
}

// Whether a compositor listens at `display`, found where libwayland's client looks for it:
// an absolute path as it is, a name in $XDG_RUNTIME_DIR, "wayland-0" when nothing is named.
// A compositor that handed over its socket (WAYLAND_SOCKET) is taken to be there.
bool CompositorListens(const std::optional<std::string>& display)
{
    if (std::getenv("WAYLAND_SOCKET") != nullptr)
    {
        return true;
    }
    std::string path = display.value_or("wayland-0");
    if (!path.starts_with('/'))
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr)
        {
            return false;
        }
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
    {
        return false;
    }
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return true; // nothing learnt: Qt will tell
    }
    const bool listens =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return listens;
}

// How the line names the display a platform could not reach.
std::string Named(const QtPlatformTry& unreached)
{
    if (unreached.kind == Kind::Wayland)
    {
        return unreached.display ? "the Wayland display \"" + *unreached.display + "\""
                                 : "the Wayland display \"wayland-0\" (WAYLAND_DISPLAY is not set)";
    }
    return unreached.display ? "the X display \"" + *unreached.display + "\""
                             : "an X display (DISPLAY is not set)";
}

#endif

} // namespace

std::vector<QtPlatformTry>
QtPlatformTries(const std::vector<std::string>& arguments,
                const std::function<std::optional<std::string>(const char*)>& variable)
{
    std::optional<std::string> named;
    std::optional<std::string> xDisplay = variable("DISPLAY");
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i)
    {
        // Qt's own options take one dash or two; the X display only one, as xcb reads it.
        std::string_view option = arguments[i];
        if (option == "-display")
        {
            xDisplay = arguments[++i];
            continue;
        }
        if (option.starts_with("--"))
        {
            option.remove_prefix(1);
        }
        if (option == "-platform")
        {
            named = arguments[++i];
        }
    }
    if (!named)
    {
        if (auto fromEnvironment = variable("QT_QPA_PLATFORM");
            fromEnvironment && !fromEnvironment->empty())
        {
            named = fromEnvironment;
        }
    }
    if (!named)
    {
        named = variable("WAYLAND_DISPLAY") || variable("XDG_SESSION_TYPE") == "wayland"
                    ? "wayland;xcb"
                    : "xcb";
    }

    std::vector<QtPlatformTry> tries;
    std::string_view list = *named;
    while (!list.empty())
    {
        const std::string_view name = list.substr(0, list.find(';'));
        list.remove_prefix(std::min(list.size(), name.size() + 1));
        if (name.empty())
        {
            continue;
        }
        const Kind kind = KindOf(name);
        tries.push_back({kind, kind == Kind::X11       ? xDisplay
                               : kind == Kind::Wayland ? variable("WAYLAND_DISPLAY")
                                                       : std::nullopt});
    }
    return tries;
}

DisplayReach::DisplayReach(int argc, char** argv)
{
#ifdef __linux__
    const auto tries =
        QtPlatformTries(std::vector<std::string>(argv, argv + argc),
                        [](const char* name) -> std::optional<std::string>
                        {
                            const char* value = std::getenv(name);
                            return value ? std::optional<std::string>(value) : std::nullopt;
                        });
    std::string unreached;
    for (const QtPlatformTry& platform : tries)
    {
        if (platform.kind == Kind::Other)
        {
            return;
        }
        if (platform.kind == Kind::X11)
        {
            const std::optional<XConnection> x = ConnectToXServer(platform.display);
            if (!x)
            {
                return;
            }
            if (x->answered)
            {
                m_xConnection = x->connection;
                m_xDisconnect = x->disconnect;
                return;
            }
            x->disconnect(x->connection); // a failed connection is freed so too
        }
        else if (CompositorListens(platform.display))
        {
            return;
        }
        unreached += (unreached.empty() ? "" : ", nor ") + Named(platform);
    }
    if (!unreached.empty())
    {
        std::fprintf(stderr, "vantorcl: cannot reach %s\n", unreached.c_str());
        m_unreachable = true;
    }
#else
    (void)argc;
    (void)argv;
#endif
}

DisplayReach::~DisplayReach()
{
    if (m_xConnection != nullptr)
    {
        m_xDisconnect(m_xConnection);
    }
}

} // namespace vantorcl
