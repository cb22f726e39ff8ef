// The real executable, started as its own process from a copy in a program directory of the
// test's own, on the platform the test runs on (offscreen, or xcb on a virtual X server).
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "tests/e2e/program_dir.h"
#include "tests/support/temp_dir.h"

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace vantorcl
{
namespace
{

#ifdef __linux__

// The data files the program has opened and closed again in a directory, as the kernel
// reports them; this is how the test sees the main window's opening read the list.
class FileReads final
{
public:
    explicit FileReads(const std::filesystem::path& dir)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
        {
            inotify_add_watch(m_fd, dir.c_str(), IN_CLOSE_NOWRITE);
        }
    }
    ~FileReads()
    {
        if (m_fd >= 0)
        {
            close(m_fd);
        }
    }
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;

    bool Watching() const { return m_fd >= 0; }

    // True once `name` has been closed after reading; takes in what the kernel reported.
    bool Closed(const std::string& name)
    {
        alignas(inotify_event) char buffer[4096];
        for (;;)
        {
            const ssize_t length = read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
            {
                break;
            }
            for (ssize_t at = 0; at < length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                {
                    m_closed.insert(event->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return m_closed.count(name) > 0;
    }

private:
    int m_fd;
    std::set<std::string> m_closed;
};

// The one-letter state of a running process: 'S' while it sleeps in its event loop.
char ProcessState(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto end = all.rfind(')');
    return end != std::string::npos && end + 2 < all.size() ? all[end + 2] : '?';
}

TEST(Executable, StartsFromACopyInItsOwnDirectoryReadsTheListThereAndKeepsRunning)
{
    testing::TempDir dir;
    testing::WriteSmallList(dir);
    const auto program = dir.Path() / "vantorcl";
    // A copy, not a link: the program directory is where the executable really lies.
    std::filesystem::copy_file(VANTORCL_EXECUTABLE, program);
    FileReads reads(dir.Path());
    ASSERT_TRUE(reads.Watching());

    QProcess process;
    process.setProgram(QString::fromStdString(program.string()));
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    ASSERT_TRUE(process.waitForStarted(10000));

    // The settings are read for the caption, then the whole list with its info; the list
    // file is the first one closed and the last one read to its end.
    const bool loaded = QTest::qWaitFor(
        [&]
        {
            return process.state() != QProcess::Running ||
                   (reads.Closed("vantorcl.ini") && reads.Closed("rominfo.dat") &&
                    reads.Closed("romdb.dat"));
        },
        15000);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(process.state(), QProcess::Running) << "exit code " << process.exitCode();

    // Then it shows the main window and waits for the user in its event loop.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return process.state() != QProcess::Running || ProcessState(process.processId()) == 'S';
        },
        15000));
    ASSERT_EQ(process.state(), QProcess::Running);

    // Still there to be stopped: it ends by our signal, not by a crash of its own.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(process.exitCode(), SIGTERM);
}

#else

TEST(Executable, StartsFromACopyInItsOwnDirectoryReadsTheListThereAndKeepsRunning)
{
    GTEST_SKIP() << "watches file reads through inotify, which only Linux has";
}

#endif

} // namespace
} // namespace vantorcl
