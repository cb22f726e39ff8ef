#pragma once

#include <optional>
#include <span>
#include <string>

namespace vantorcl
{

// What a session tells a program about its display servers, as its environment has it (an
// unset variable reads as empty).
struct SessionEnvironment
{
    std::string qtPlatform;     // QT_QPA_PLATFORM: the user's own choice of platform
    std::string sessionType;    // XDG_SESSION_TYPE: "wayland", "x11", ...
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string display;        // DISPLAY: an X server, XWayland's in a Wayland session
};

// The platform Qt is to take (a value for QT_QPA_PLATFORM), or nothing where Qt's own choice
// stands. In a Wayland session that offers XWayland the program runs there, on the X11 path
// that every desktop's window manager handles alike: natively, Qt 6.4 cannot tell the
// compositor where a window goes or which buttons a fixed box offers, and is not told when
// the compositor hides a window. Should the X server not answer, Qt goes on to Wayland. The
// user's choice always wins: QT_QPA_PLATFORM, or Qt's own -platform argument (`arguments`
// are the program's, its name first). With Wayland alone, or on X11, Qt's choice stands.
std::optional<std::string> ChosenPlatform(const SessionEnvironment& session,
                                          std::span<char* const> arguments);

// The session as the process's environment tells it.
SessionEnvironment CurrentSession();

// Sets QT_QPA_PLATFORM to the chosen platform, if any, before the application is made.
void ChoosePlatform(int argc, char** argv);

} // namespace vantorcl
