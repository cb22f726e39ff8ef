// The platforms Qt tries and the displays they need, and the real executable given a display
// that nothing answers at: one line naming it and status 1, where Qt alone would abort.
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "app/display_reach.h"
#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

using Kind = QtPlatformTry::Kind;

TEST(QtPlatformTries, FollowTheArgumentsThenTheEnvironmentThenTheSession)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        std::vector<QtPlatformTry> expected;
    };
    const Case cases[] = {
        {"nothing set: X11, from DISPLAY", {}, {}, {{Kind::X11, std::nullopt}}},
        {"an X display", {}, {{"DISPLAY", ":279"}}, {{Kind::X11, ":279"}}},
        {"a Wayland display comes first, X11 after it",
         {},
         {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         {{Kind::Wayland, "wayland-1"}, {Kind::X11, ":1"}}},
        {"a Wayland session without its display",
         {},
         {{"XDG_SESSION_TYPE", "wayland"}},
         {{Kind::Wayland, std::nullopt}, {Kind::X11, std::nullopt}}},
        {"QT_QPA_PLATFORM decides",
         {},
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         {{Kind::X11, ":1"}}},
        {"QT_QPA_PLATFORM offscreen needs no display",
         {},
         {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":279"}},
         {{Kind::Other, std::nullopt}}},
        {"an empty QT_QPA_PLATFORM is not read",
         {},
         {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":1"}},
         {{Kind::X11, ":1"}}},
        {"a list, with a plug-in's options",
         {},
         {{"QT_QPA_PLATFORM", "wayland-egl;xcb:nograb;offscreen"}, {"DISPLAY", ":1"}},
         {{Kind::Wayland, std::nullopt}, {Kind::X11, ":1"}, {Kind::Other, std::nullopt}}},
        {"-platform before QT_QPA_PLATFORM, with one dash or two",
         {"vantorcl", "--platform", "offscreen"},
         {{"QT_QPA_PLATFORM", "xcb"}},
         {{Kind::Other, std::nullopt}}},
        {"-display before DISPLAY",
         {"vantorcl", "-display", ":5"},
         {{"DISPLAY", ":1"}},
         {{Kind::X11, ":5"}}},
        {"an option's value missing", {"vantorcl", "-platform"}, {}, {{Kind::X11, std::nullopt}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto tries = QtPlatformTries(c.arguments,
                                           [&](const char* name) -> std::optional<std::string>
                                           {
                                               const auto found = c.environment.find(name);
                                               if (found == c.environment.end())
                                               {
                                                   return std::nullopt;
                                               }
                                               return found->second;
                                           });
        EXPECT_EQ(tries, c.expected);
    }
}

#ifdef __linux__

// An X display number that no server holds here now: neither its socket nor its lock file.
std::string FreeXDisplay()
{
    for (int number = 279;; ++number)
    {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
            !std::filesystem::exists("/tmp/.X" + n + "-lock"))
        {
            return ":" + n;
        }
    }
}

TEST(Executable, EndsWithOneLineNamingADisplayThatNothingAnswersAt)
{
    const std::string x = FreeXDisplay();
    struct Case
    {
        const char* name;
        std::map<QString, QString> environment;
        std::string said;
    };
    const Case cases[] = {
        {"X11",
         {{"DISPLAY", QString::fromStdString(x)}},
         "vantorcl: cannot reach the X display \"" + x + "\"\n"},
        {"Wayland, where QT_QPA_PLATFORM asks for it",
         {{"WAYLAND_DISPLAY", "nowhere"}, {"QT_QPA_PLATFORM", "wayland"}},
         "vantorcl: cannot reach the Wayland display \"nowhere\"\n"},
        {"every platform of a list, in its order",
         {{"WAYLAND_DISPLAY", "nowhere"},
          {"DISPLAY", QString::fromStdString(x)},
          {"QT_QPA_PLATFORM", "wayland;xcb"}},
         "vantorcl: cannot reach the Wayland display \"nowhere\", nor the X display \"" + x +
             "\"\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A runtime directory of the test's own, where no compositor listens.
        const testing::TempDir runtime("vantorcl-runtime");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE"})
        {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path().string()));
        for (const auto& [name, value] : c.environment)
        {
            environment.insert(name, value);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VANTORCL_EXECUTABLE), {});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardError().toStdString(), c.said);
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");
    }
}

#endif

} // namespace
} // namespace vantorcl
