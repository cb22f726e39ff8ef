// What a load or a search shows of the info file when it changes while the program runs: a
// row's four values come from one state of the file, a change is seen by the next row at the
// latest, and what no change watch can see (a write through a shared mapping, a file system
// mounted over the path) is seen by the next load.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/change_watch.h"
#include "data/program_files.h"
#include "list/full_load.h"
#include "list/keyword_search.h"
#include "tests/list/list_test_support.h"
#include "tests/support/faulty_watch_kernel.h"
#include "tests/support/in_memory_list.h"
#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"

#ifdef __linux__
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vantorcl
{
namespace
{

namespace fs = std::filesystem;
using testing::InMemoryList;

// The list in memory, with a hook called after each sub-item is set: so a test can change a
// file at an exact point of a load.
class HookedList final : private testing::InMemoryControlsHolder, public RomList
{
public:
    HookedList() : RomList(controls) {}

    void SetSubItem(RowId row, int index, std::string text) override
    {
        RomList::SetSubItem(row, index, std::move(text));
        if (afterSubItem)
        {
            afterSubItem(row, index);
        }
    }

    std::function<void(RowId row, int index)> afterSubItem;
};

// Rows "Rom 0" ... of one version `v` of the info file: every value of every row reads `v`
// (one character, so that each version has the same size).
std::string ListOf(int rows)
{
    std::string list;
    for (int i = 0; i < rows; ++i)
    {
        list += "Rom " + std::to_string(i) + "\r\n";
    }
    return list;
}

std::string InfoOf(int rows, char v)
{
    std::string info;
    for (int i = 0; i < rows; ++i)
    {
        const std::string value(1, v);
        info += "[Rom" + std::to_string(i) + "]\r\nMICROCODE=" + value + "\r\npl=" + value +
                "\r\nRS=" + value + "\r\nCOMMENT=" + value + "\r\n";
    }
    return info;
}

// The rows shown, each as its five texts joined by spaces.
std::vector<std::string> Shown(const ListModel& list)
{
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < list.RowCount(); ++i)
    {
        const RomEntry& row = list.RowAt(i);
        shown.push_back(row.romName + " " + row.microCode + " " + row.playabilityLevel + " " +
                        row.relativeSpeed + " " + row.comment);
    }
    return shown;
}

#ifdef __linux__

enum class Watched
{
    Yes,
    No, // a network file system: the stamp rule alone
};

// Rewritten in place after the first value of row 2: row 2 keeps the state its first value
// was read from, the rows after it show the change.
TEST(ChangesWhileReading, ARowShowsOneStateOfTheFileAndTheNextRowTheChange)
{
    struct Case
    {
        const char* name;
        bool search;
        Watched watched;
    };
    const Case cases[] = {
        {"full load, watched", false, Watched::Yes},
        {"search, watched", true, Watched::Yes},
        {"full load, on a network file system", false, Watched::No},
        {"search, on a network file system", true, Watched::No},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::FaultyWatchKernel kernel;
        if (c.watched == Watched::No)
        {
            kernel.fileSystemType = testing::kNfsType;
        }
        const ScopedWatchKernel scopedKernel(kernel);
        const testing::TempDir dir;
        dir.Write(kListFileName, ListOf(5));
        const fs::path info = dir.Write(kInfoFileName, InfoOf(5, 'a'));
        HookedList list;
        list.afterSubItem = [&](RowId row, int index)
        {
            if (row == 2 && index == 1)
            {
                testing::WriteFile(info, InfoOf(5, 'b'));
            }
        };
        testing::RecordingMessages messages;
        if (c.search)
        {
            SearchRoms(list, dir.Path(), "rom", messages);
        }
        else
        {
            LoadAllRoms(list, dir.Path(), messages);
        }
        EXPECT_EQ(Shown(list),
                  (std::vector<std::string>{"Rom 0 a a a a", "Rom 1 a a a a", "Rom 2 a a a a",
                                            "Rom 3 b b b b", "Rom 4 b b b b"}));
    }
}

// A watched file is asked about once per row, not once per value.
TEST(ChangesWhileReading, AWatchedFileIsAskedOncePerRow)
{
    testing::FaultyWatchKernel kernel;
    const ScopedWatchKernel scopedKernel(kernel);
    const testing::TempDir dir;
    if (!SystemChangeWatch().WatchDirectory(dir.Path()).IsWatching())
    {
        GTEST_SKIP() << dir.Path() << " is not on a local file system without links";
    }
    constexpr int kRows = 200;
    dir.Write(kListFileName, ListOf(kRows));
    dir.Write(kInfoFileName, InfoOf(kRows, 'a'));
    testing::RecordingMessages messages;
    InMemoryList first;
    LoadAllRoms(first, dir.Path(), messages);
    const int looksBefore = kernel.looks;
    InMemoryList list;
    LoadAllRoms(list, dir.Path(), messages);
    EXPECT_EQ(list.RowCount(), static_cast<std::size_t>(kRows));
    // One look per row but the first, whose read is the load's first and stats the file (and
    // may look once), and no more.
    EXPECT_GE(kernel.looks - looksBefore, kRows - 1);
    EXPECT_LE(kernel.looks - looksBefore, kRows + 4);
}

// A write through a shared mapping queues no event for a watch (only the close after it,
// once the mapping is gone): the stat at the start of the next load sees it.
TEST(ChangesWhileReading, AWriteThroughAMappingIsSeenByTheNextLoad)
{
    const testing::TempDir dir;
    dir.Write(kListFileName, ListOf(3));
    const fs::path info = dir.Write(kInfoFileName, InfoOf(3, 'a'));
    // An old write time, so that the mapping's write gives the file a new one whatever the
    // grain of the file system's clock.
    fs::last_write_time(info, fs::last_write_time(info) - std::chrono::hours(1));
    testing::RecordingMessages messages;
    InMemoryList before;
    LoadAllRoms(before, dir.Path(), messages);
    ASSERT_EQ(Shown(before)[1], "Rom 1 a a a a");

    const int fd = ::open(info.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string bytes = InfoOf(3, 'a');
    void* mapped = ::mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const std::string changed = InfoOf(3, 'm');
    std::memcpy(mapped, changed.data(), changed.size());
    const auto stamped = fs::last_write_time(info);
    const bool stampsMappedWrites =
        stamped > fs::file_time_type::clock::now() - std::chrono::minutes(30);

    InMemoryList after;
    LoadAllRoms(after, dir.Path(), messages);
    ::munmap(mapped, bytes.size());
    ::close(fd);
    if (!stampsMappedWrites)
    {
        GTEST_SKIP() << "this file system does not stamp a write through a mapping";
    }
    EXPECT_EQ(Shown(after),
              (std::vector<std::string>{"Rom 0 m m m m", "Rom 1 m m m m", "Rom 2 m m m m"}));
    EXPECT_TRUE(messages.shown.empty());
}

// Runs `body` in a child process of its own mount namespace (as root, or in a user
// namespace of its own): its result, or a skip where mounts cannot be made.
enum class ChildResult
{
    Passed,
    Failed,
    Skipped,
};

ChildResult InOwnMountNamespace(const std::function<bool()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        bool own = ::unshare(CLONE_NEWNS) == 0;
        if (!own && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0)
        {
            testing::WriteFile("/proc/self/setgroups", "deny");
            testing::WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            testing::WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
            own = true;
        }
        if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        {
            ::_exit(77);
        }
        bool passed = false;
        try
        {
            passed = body();
        }
        catch (...)
        {
        }
        ::_exit(passed ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
    {
        return ChildResult::Failed;
    }
    return WEXITSTATUS(status) == 0    ? ChildResult::Passed
           : WEXITSTATUS(status) == 77 ? ChildResult::Skipped
                                       : ChildResult::Failed;
}

// A file system mounted over the path: the watches stay on what lies beneath, and the stat
// at the start of the next load finds the file that the path leads to now.
TEST(ChangesWhileReading, AMountOverThePathIsSeenByTheNextLoad)
{
    struct Case
    {
        const char* name;
        // Mounts over the program directory `program`, below `above`; false when it cannot.
        bool (*mountOver)(const fs::path& above, const fs::path& program);
    };
    const Case cases[] = {
        {"a memory file system over the program directory",
         [](const fs::path&, const fs::path& program)
         { return ::mount("none", program.c_str(), "tmpfs", 0, nullptr) == 0; }},
        {"a memory file system over a directory above",
         [](const fs::path& above, const fs::path& program)
         {
             if (::mount("none", above.c_str(), "tmpfs", 0, nullptr) != 0)
             {
                 return false;
             }
             fs::create_directories(program);
             return true;
         }},
        {"another directory bound over the program directory",
         [](const fs::path& above, const fs::path& program)
         {
             const fs::path other = above.parent_path() / "other";
             fs::create_directories(other);
             return ::mount(other.c_str(), program.c_str(), nullptr, MS_BIND, nullptr) == 0;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const testing::TempDir dir;
        const fs::path above = dir.Path() / "above";
        const fs::path program = above / "program";
        const ChildResult result = InOwnMountNamespace(
            [&]
            {
                fs::create_directories(program);
                testing::WriteFile(program / kListFileName, ListOf(2));
                testing::WriteFile(program / kInfoFileName, InfoOf(2, 'a'));
                testing::RecordingMessages messages;
                InMemoryList before;
                LoadAllRoms(before, program, messages);
                if (!c.mountOver(above, program))
                {
                    ::_exit(77);
                }
                testing::WriteFile(program / kListFileName, ListOf(2));
                testing::WriteFile(program / kInfoFileName, InfoOf(2, 'n'));
                InMemoryList after;
                LoadAllRoms(after, program, messages);
                return Shown(before) ==
                           std::vector<std::string>{"Rom 0 a a a a", "Rom 1 a a a a"} &&
                       Shown(after) == std::vector<std::string>{"Rom 0 n n n n", "Rom 1 n n n n"};
            });
        if (result == ChildResult::Skipped)
        {
            GTEST_SKIP() << "no mount namespace of our own here";
        }
        EXPECT_EQ(result, ChildResult::Passed);
    }
}

#endif // __linux__

// A writer that changes one section after another as fast as it can while loads run: once
// it stops, the next load shows the file as it is, whatever the loads before it read.
TEST(ChangesWhileReading, AfterAStormOfChangesTheNextLoadShowsTheFileAsItIs)
{
    constexpr int kRows = 100;
    const testing::TempDir dir;
    dir.Write(kListFileName, ListOf(kRows));
    const fs::path info = dir.Write(kInfoFileName, InfoOf(kRows, 'a'));
    std::string written = InfoOf(kRows, 'a');
    std::atomic<bool> stop{false};
    std::thread writer(
        [&]
        {
            std::mt19937 random(2026);
            const std::string letters = "abcdefghijklmnopqrstuvwxyz";
            while (!stop.load())
            {
                // One section's four values become one letter, the size kept.
                std::string next = written;
                const std::string section =
                    "[Rom" + std::to_string(random() % kRows) + "]\r\nMICROCODE=";
                const std::size_t at = next.find(section) + section.size();
                const char letter = letters[random() % letters.size()];
                for (std::size_t value = at, n = 0; n < 4; ++n)
                {
                    next[value] = letter;
                    value = next.find('=', value) + 1;
                }
                testing::WriteFile(info, next);
                written = std::move(next);
            }
        });
    testing::RecordingMessages messages;
    for (int load = 0; load < 30; ++load)
    {
        InMemoryList list;
        LoadAllRoms(list, dir.Path(), messages);
    }
    stop.store(true);
    writer.join();

    InMemoryList last;
    LoadAllRoms(last, dir.Path(), messages);
    InMemoryList expected;
    const testing::TempDir copy;
    copy.Write(kListFileName, ListOf(kRows));
    copy.Write(kInfoFileName, written);
    LoadAllRoms(expected, copy.Path(), messages);
    EXPECT_EQ(Shown(last), Shown(expected));
}

} // namespace
} // namespace vantorcl
