// Which platform the program asks Qt for, from the session's environment and its arguments.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "app/platform_choice.h"

namespace vantorcl
{
namespace
{

TEST(PlatformChoice, XWaylandWhereTheWaylandSessionOffersItAndTheUserChoseNothing)
{
    struct Case
    {
        const char* name;
        SessionEnvironment session;
        std::vector<std::string> arguments; // the program's name first
        std::optional<std::string> expected;
    };
    const std::optional<std::string> xwayland = "xcb;wayland";
    const Case cases[] = {
        {"GNOME or KDE on Wayland, XWayland there",
         {"", "wayland", "wayland-0", ":0"},
         {"vantorcl"},
         xwayland},
        {"a Wayland session that names no socket",
         {"", "wayland", "", ":0"},
         {"vantorcl"},
         xwayland},
        {"a compositor's socket in an unnamed session",
         {"", "", "wayland-1", ":1"},
         {"vantorcl"},
         xwayland},
        {"Wayland alone: natively, as Qt chooses",
         {"", "wayland", "wayland-0", ""},
         {"vantorcl"},
         std::nullopt},
        {"an X11 session", {"", "x11", "", ":0"}, {"vantorcl"}, std::nullopt},
        {"no display at all", {"", "", "", ""}, {"vantorcl"}, std::nullopt},
        {"QT_QPA_PLATFORM chosen",
         {"wayland", "wayland", "wayland-0", ":0"},
         {"vantorcl"},
         std::nullopt},
        {"-platform chosen",
         {"", "wayland", "wayland-0", ":0"},
         {"vantorcl", "-platform", "wayland"},
         std::nullopt},
        {"--platform chosen",
         {"", "wayland", "wayland-0", ":0"},
         {"vantorcl", "--platform", "wayland"},
         std::nullopt},
        {"another argument",
         {"", "wayland", "wayland-0", ":0"},
         {"vantorcl", "-style", "fusion"},
         xwayland},
        {"a program named as the switch",
         {"", "wayland", "wayland-0", ":0"},
         {"-platform"},
         xwayland},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = c.arguments;
        std::vector<char*> arguments;
        for (std::string& word : words)
        {
            arguments.push_back(word.data());
        }
        EXPECT_EQ(ChosenPlatform(c.session, arguments), c.expected);
    }
}

} // namespace
} // namespace vantorcl
