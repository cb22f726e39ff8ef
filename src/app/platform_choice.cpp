#include "app/platform_choice.h"

#include <cstdlib>
#include <string_view>

namespace vantorcl
{
namespace
{

// The variable's value, or an empty text where it is not set.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Whether the arguments carry Qt's own platform switch, which Qt reads with one dash or two.
bool NamesPlatform(std::span<char* const> arguments)
{
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string_view argument = arguments[i] != nullptr ? arguments[i] : "";
        if (argument == "-platform" || argument == "--platform")
        {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> ChosenPlatform(const SessionEnvironment& session,
                                          std::span<char* const> arguments)
{
    if (!session.qtPlatform.empty() || NamesPlatform(arguments))
    {
        return std::nullopt;
    }
    const bool wayland = session.sessionType == "wayland" || !session.waylandDisplay.empty();
    if (!wayland || session.display.empty())
    {
        return std::nullopt;
    }
    return std::string("xcb;wayland");
}

SessionEnvironment CurrentSession()
{
    return SessionEnvironment{Variable("QT_QPA_PLATFORM"), Variable("XDG_SESSION_TYPE"),
                              Variable("WAYLAND_DISPLAY"), Variable("DISPLAY")};
}

void ChoosePlatform(int argc, char** argv)
{
#ifndef _WIN32
    const std::optional<std::string> platform = ChosenPlatform(
        CurrentSession(), std::span<char* const>(argv, static_cast<std::size_t>(argc)));
    if (platform.has_value())
    {
        setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
    }
#else
    static_cast<void>(argc);
    static_cast<void>(argv);
#endif
}

} // namespace vantorcl
