#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantorcl
{

// One platform that Qt tries at start-up, with the display it connects to.
struct QtPlatformTry
{
    enum class Kind
    {
        X11,     // xcb: an X server
        Wayland, // wayland, wayland-egl, ...: a compositor
        Other,   // offscreen, vnc, ...: nothing of the user's to reach
    };
    Kind kind;
    // The display as the platform is told of it ($DISPLAY, $WAYLAND_DISPLAY or -display);
    // nothing when it is not set at all.
    std::optional<std::string> display;

    bool operator==(const QtPlatformTry&) const = default;
};

// The platforms Qt 6 on Linux tries, in its order, for the program's arguments and the
// environment (`variable` answers a variable's value, nothing where it is not set): the one
// named by -platform, else by QT_QPA_PLATFORM (either may list several, separated by ";"),
// else Wayland where WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland tells of a session, then X11.
// Qt takes the first that starts.
std::vector<QtPlatformTry>
QtPlatformTries(const std::vector<std::string>& arguments,
                const std::function<std::optional<std::string>(const char*)>& variable);

// Checks, when made, whether a platform Qt would try can reach its display. Where every one
// needs a display that cannot be reached, Qt would end the program with an abort and five
// lines of its own; this says so in one line on standard error, naming the displays, and
// Unreachable() is true. Connects to each display as Qt's platform does, through the library
// that platform uses, saying nothing else. Reachable where a display answers, where a
// platform needs none, off Linux, and where the library is missing (Qt then fails for its own
// reason, which its own message tells best).
//
// Keeps the X connection it made until it goes, and is to be kept until Qt has connected: an
// X server whose last client leaves resets itself, and a connection made meanwhile is
// refused, as Qt's own would be on a virtual X server that held only this one.
class DisplayReach final
{
public:
    DisplayReach(int argc, char** argv);
    ~DisplayReach();

    DisplayReach(const DisplayReach&) = delete;
    DisplayReach& operator=(const DisplayReach&) = delete;

    bool Unreachable() const { return m_unreachable; }

private:
    bool m_unreachable = false;
    void* m_xConnection = nullptr;
    void (*m_xDisconnect)(void*) = nullptr;
};

} // namespace vantorcl
