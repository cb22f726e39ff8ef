#include "data/change_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/faulty_watch_kernel.h"
#include "tests/support/symlinks.h"
#include "tests/support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "data/local_file_systems.h"
#endif

namespace vantorcl
{
namespace
{

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program directory two folders down, with its info file, and a watch on the system's
// kernel; skipped where the folder cannot be watched.
class ChangeWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_program);
        testing::WriteFile(m_file, "[s]\nk=1\n");
        if (!m_watch.WatchFile(m_file).IsWatching())
        {
            GTEST_SKIP() << m_dir.Path() << " is not on a local disk without links";
        }
    }

    testing::TempDir m_dir;
    const fs::path m_above = m_dir.Path() / "above";
    const fs::path m_program = m_above / "program";
    const fs::path m_file = m_program / "rominfo.dat";
    ChangeWatch m_watch{SystemWatchKernel()};
};

// What changes the files of a program directory, and whether the watch of its info file and
// the watch of its names must show it. Where a watch need not, inotify's must not; a request
// on Windows may, as it does not say what changed, and every change of the directory shows
// to the watch of its info file there.
struct Change
{
    const char* name;
    void (*make)(const fs::path& above, const fs::path& program);
    bool fileShows;
    bool namesShow;
    bool aboveParent; // made above the directory's parent, which Windows does not watch
};

void WriteInfoFile(const fs::path&, const fs::path& program)
{
    testing::WriteFile(program / "rominfo.dat", "[s]\nk=2\n");
}
void RenameOverInfoFile(const fs::path&, const fs::path& program)
{
    testing::WriteFile(program / "rominfo.new", "[s]\nk=3\n");
    fs::rename(program / "rominfo.new", program / "rominfo.dat");
}
void DeleteInfoFile(const fs::path&, const fs::path& program)
{
    fs::remove(program / "rominfo.dat");
}
void RenameProgram(const fs::path& above, const fs::path& program)
{
    fs::rename(program, above / "moved");
}
void CreateOtherFile(const fs::path&, const fs::path& program)
{
    testing::WriteFile(program / "new.dat", "x");
}
void RenameAbove(const fs::path& above, const fs::path&)
{
    fs::rename(above, above.parent_path() / "moved");
}

const Change kChanges[] = {
    {"the info file written", WriteInfoFile, true, false, false},
    {"a rename over the info file", RenameOverInfoFile, true, true, false},
    {"the info file deleted", DeleteInfoFile, true, true, false},
    {"the program directory renamed", RenameProgram, true, true, false},
    {"a folder above renamed", RenameAbove, true, true, true},
    {"another file created", CreateOtherFile, false, true, false},
};

// A program directory two folders down with its info file and another, made for one case.
struct ChangeCaseFolders
{
    ChangeCaseFolders()
    {
        fs::create_directories(program);
        testing::WriteFile(program / "rominfo.dat", "[s]\nk=1\n");
        testing::WriteFile(program / "other.dat", "");
    }

    const testing::TempDir dir;
    const fs::path above = dir.Path() / "above";
    const fs::path program = above / "program";
};

#ifndef _WIN32

TEST(LocalFileSystems, OnlyTheKernelsOwnDisksAndMemoryAreLocal)
{
    struct Case
    {
        const char* name;
        std::uint32_t type;
        bool local;
    };
    const Case cases[] = {
        {"ext4", 0xEF53, true},      {"XFS", 0x58465342, true},   {"Btrfs", 0x9123683E, true},
        {"tmpfs", 0x01021994, true}, {"vfat", 0x4D44, true},      {"exFAT", 0x2011BAB0, true},
        {"NFS", 0x6969, false},      {"SMB", 0x517B, false},      {"CIFS", 0xFF534D42, false},
        {"SMB2", 0xFE534D42, false}, {"FUSE", 0x65735546, false}, {"overlay", 0x794C7630, false},
        {"9p", 0x01021997, false},   {"Ceph", 0x00C36400, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsLocalFileSystem(c.type), c.local);
    }
}

// A path the watches cannot stand for is not watched: the caches prove it by its stamp.
TEST_F(ChangeWatchTest, PathsThatTheWatchesCannotFollowAreNotWatched)
{
    EXPECT_FALSE(m_watch.WatchFile("rominfo.dat").IsWatching()) << "relative";
    EXPECT_FALSE(m_watch.WatchFile(m_program / "missing.dat").IsWatching());
    if (testing::CanMakeSymlinks())
    {
        fs::create_symlink(m_file, m_program / "link.dat");
        fs::create_directory_symlink(m_program, m_dir.Path() / "linked-dir");
        EXPECT_FALSE(m_watch.WatchFile(m_program / "link.dat").IsWatching());
        EXPECT_FALSE(m_watch.WatchFile(m_dir.Path() / "linked-dir" / "rominfo.dat").IsWatching());
    }
    EXPECT_TRUE(m_watch.WatchFile(m_program / "." / "rominfo.dat").IsWatching());
}

// inotify reports each change inside the writer's call: it shows at the very next look. A
// file's watch hears its own name only; a directory's watch hears every name, and no bytes.
TEST_F(ChangeWatchTest, EachChangeShowsAtOnceToTheWatchesItConcerns)
{
    for (const Change& c : kChanges)
    {
        SCOPED_TRACE(c.name);
        const ChangeCaseFolders folders;
        ChangeWatch watch(SystemWatchKernel());
        const ChangeWatch::Handle file = watch.WatchFile(folders.program / "rominfo.dat");
        const ChangeWatch::Handle names = watch.WatchDirectory(folders.program);
        ASSERT_TRUE(file.Unchanged());
        ASSERT_TRUE(names.Unchanged());
        c.make(folders.above, folders.program);
        EXPECT_EQ(file.Unchanged(), !c.fileShows);
        EXPECT_EQ(names.Unchanged(), !c.namesShow);
    }
}

// The names of another file (created, renamed, deleted) are not the info file's.
TEST_F(ChangeWatchTest, OtherNamesOfTheDirectoryLeaveAFilesWatchUnchanged)
{
    const ChangeWatch::Handle file = m_watch.WatchFile(m_file);
    testing::WriteFile(m_program / "a.dat", "x");
    fs::rename(m_program / "a.dat", m_program / "b.dat");
    fs::remove(m_program / "b.dat");
    fs::create_directory(m_program / "saves");
    EXPECT_TRUE(file.Unchanged());
    fs::rename(m_file, m_program / "rominfo.old");
    EXPECT_FALSE(file.Unchanged());
}

// Two watches on one inode share the kernel's watch: the one that goes leaves the other's.
TEST_F(ChangeWatchTest, WatchesOfOneFileAreIndependent)
{
    ChangeWatch::Handle first = m_watch.WatchFile(m_file);
    ChangeWatch::Handle second = m_watch.WatchFile(m_file);
    ChangeWatch::Handle dir = m_watch.WatchDirectory(m_program);
    first = ChangeWatch::Handle();
    EXPECT_TRUE(second.Unchanged());
    EXPECT_TRUE(dir.Unchanged());
    testing::WriteFile(m_file, "[t]\n");
    EXPECT_FALSE(second.Unchanged());
    EXPECT_TRUE(dir.Unchanged()) << "a file's bytes are no name of the directory";
    testing::WriteFile(m_program / "new.dat", "");
    EXPECT_FALSE(dir.Unchanged());
    EXPECT_FALSE(ChangeWatch::Handle().Unchanged());
}

// More events than one read takes: the look goes on until the queue is empty, so the event of
// the file behind them is seen now, not at a later look.
TEST_F(ChangeWatchTest, AChangeBehindManyEventsShowsAtTheSameLook)
{
    const ChangeWatch::Handle file = m_watch.WatchFile(m_file);
    for (int i = 0; i < 400; ++i)
    {
        testing::WriteFile(m_program / ("other-" + std::to_string(i) + ".dat"), "");
    }
    testing::WriteFile(m_file, "[s]\nk=2\n");
    EXPECT_FALSE(file.Unchanged());
}

// A queue that overflowed may have lost any event: every watch counts changed, and new ones
// are had.
TEST_F(ChangeWatchTest, AnOverflowCountsEveryWatchChanged)
{
    testing::FaultyWatchKernel kernel;
    ChangeWatch watch(&kernel);
    const ChangeWatch::Handle file = watch.WatchFile(m_file);
    const ChangeWatch::Handle names = watch.WatchDirectory(m_program);
    kernel.overflows = 1;
    EXPECT_FALSE(file.Unchanged());
    EXPECT_FALSE(names.Unchanged());
    const ChangeWatch::Handle again = watch.WatchFile(m_file);
    EXPECT_TRUE(again.Unchanged());
}

// A descriptor that fails: nothing watched on it is trusted, and nothing more is watched.
TEST_F(ChangeWatchTest, AFailedDescriptorCountsEveryWatchChangedForGood)
{
    testing::FaultyWatchKernel kernel;
    ChangeWatch watch(&kernel);
    const ChangeWatch::Handle file = watch.WatchFile(m_file);
    const ChangeWatch::Handle names = watch.WatchDirectory(m_program);
    kernel.failReads = true;
    EXPECT_FALSE(file.Unchanged());
    EXPECT_FALSE(names.Unchanged());
    kernel.failReads = false;
    EXPECT_FALSE(watch.WatchFile(m_file).IsWatching());
    EXPECT_EQ(kernel.failedReads, 1);
}

// The real inotify, but while the watch of one folder is put, that folder is flipped to a
// symbolic link to another folder: as another program may do between the look at the path
// and the watch.
class FlippingKernel final : public WatchKernel
{
public:
    FlippingKernel(fs::path folder, fs::path target)
        : m_folder(std::move(folder)), m_target(std::move(target))
    {
    }

    int Open() override { return SystemWatchKernel()->Open(); }
    int AddWatch(int fd, const fs::path& path, std::uint32_t mask) override
    {
        if (path == m_folder && !m_flipped)
        {
            fs::rename(m_folder, Away());
            fs::create_directory_symlink(m_target, m_folder);
            m_flipped = true;
        }
        return SystemWatchKernel()->AddWatch(fd, path, mask);
    }
    void RemoveWatch(int fd, int wd) override { SystemWatchKernel()->RemoveWatch(fd, wd); }
    std::ptrdiff_t QueuedBytes(int fd) override { return SystemWatchKernel()->QueuedBytes(fd); }
    std::ptrdiff_t Read(int fd, char* buffer, std::size_t size) override
    {
        return SystemWatchKernel()->Read(fd, buffer, size);
    }
    void Close(int fd) override { SystemWatchKernel()->Close(fd); }
    std::optional<std::uint32_t> FileSystemType(const fs::path& path) override
    {
        return SystemWatchKernel()->FileSystemType(path);
    }

    // The folder back in its place.
    void FlipBack()
    {
        fs::remove(m_folder);
        fs::rename(Away(), m_folder);
    }

private:
    fs::path Away() const { return m_folder.string() + ".away"; }

    fs::path m_folder;
    fs::path m_target;
    bool m_flipped = false;
};

// A folder above flipped to a link while the watches are put, and back after the file was
// read: the file read was another's, so its watch must never say the file is unchanged.
TEST_F(ChangeWatchTest, AFolderAboveFlippedToALinkWhileWatchingIsNeverTrusted)
{
    const fs::path other = m_dir.Path() / "other";
    fs::create_directories(other / "program");
    testing::WriteFile(other / "program" / "rominfo.dat", "[s]\nk=other\n");
    for (const fs::path& flipped : {m_above, m_program})
    {
        SCOPED_TRACE(flipped);
        FlippingKernel kernel(flipped, flipped == m_above ? other : other / "program");
        ChangeWatch watch(&kernel);
        const ChangeWatch::Handle file = watch.WatchFile(m_file);
        const std::string read = ReadAll(m_file);
        kernel.FlipBack();
        ASSERT_NE(read, ReadAll(m_file));
        EXPECT_FALSE(file.Unchanged()) << "the watch would keep " << read;
    }
}

#else // _WIN32

// The system signals a change after the writer's call, and under Wine through its server, at
// a time of its own: the test looks again until it shows, up to a deadline far beyond what
// that takes.
bool ShowsChange(const ChangeWatch::Handle& handle)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (handle.Unchanged())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Wine passes a change on through its server at a time of its own, and may pass one made just
// before a request was asked on to it (a change counted twice: no value is stale, but a test
// of what shows would be misled). The server hears every change in the order they were made:
// once a change made in `dir` now has shown, every change made before it has been passed on.
void Settle(const fs::path& dir)
{
    static int settled = 0;
    const std::unique_ptr<WatchKernel::Request> request =
        SystemWatchKernel()->AskChanges(dir, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(request, nullptr);
    testing::WriteFile(dir / ("settled-" + std::to_string(++settled)), "");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (request->State() == WatchKernel::RequestState::Pending &&
           std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(request->State(), WatchKernel::RequestState::Changed);
}

// The fixture's files, made and passed on before a test's watches are put.
class SettledChangeWatchTest : public ChangeWatchTest
{
protected:
    void SetUp() override
    {
        fs::create_directory(m_settle);
        ChangeWatchTest::SetUp();
        Settle(m_settle);
    }

    const fs::path m_settle = m_dir.Path() / "settle";
};

TEST_F(ChangeWatchTest, PathsThatTheWatchesCannotFollowAreNotWatched)
{
    for (const fs::path& path :
         {fs::path("rominfo.dat"), fs::path("\\rominfo.dat"), fs::path("C:rominfo.dat"),
          fs::path("\\\\server\\share\\x.dat"), m_program / "missing.dat", m_program})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(m_watch.WatchFile(path).IsWatching());
    }
    EXPECT_FALSE(m_watch.WatchDirectory(m_file).IsWatching()) << "a file is no directory";
    EXPECT_TRUE(m_watch.WatchFile(m_program / "." / "rominfo.dat").IsWatching());
    EXPECT_TRUE(m_watch.WatchDirectory(m_program).IsWatching());
}

// A request tells that something in the directory changed, not what: every change of the
// directory shows to the watch of its info file, another file's too. The watch of the names
// need not see a file's bytes. A folder above the parent is not watched.
TEST_F(SettledChangeWatchTest, EachChangeShowsToTheWatchesItConcerns)
{
    for (const Change& c : kChanges)
    {
        if (c.aboveParent)
        {
            continue;
        }
        SCOPED_TRACE(c.name);
        const ChangeCaseFolders folders;
        fs::create_directory(folders.dir.Path() / "settle");
        Settle(folders.dir.Path() / "settle");
        ChangeWatch watch(SystemWatchKernel());
        {
            const ChangeWatch::Handle file = watch.WatchFile(folders.program / "rominfo.dat");
            const ChangeWatch::Handle names = watch.WatchDirectory(folders.program);
            ASSERT_TRUE(file.Unchanged());
            ASSERT_TRUE(names.Unchanged());
            c.make(folders.above, folders.program);
            EXPECT_TRUE(ShowsChange(file));
            if (c.namesShow)
            {
                EXPECT_TRUE(ShowsChange(names));
            }
        }
    }
}

// Reading the file is no change, nor is a change in another folder. Once that change has
// shown, the system has passed on what came before it.
TEST_F(SettledChangeWatchTest, NothingShowsWhereNothingChanged)
{
    const fs::path elsewhere = m_dir.Path() / "elsewhere";
    fs::create_directory(elsewhere);
    testing::WriteFile(elsewhere / "x.dat", "");
    Settle(m_settle);
    const ChangeWatch::Handle file = m_watch.WatchFile(m_file);
    const ChangeWatch::Handle names = m_watch.WatchDirectory(m_program);
    const ChangeWatch::Handle other = m_watch.WatchFile(elsewhere / "x.dat");
    EXPECT_EQ(ReadAll(m_file), "[s]\nk=1\n");
    testing::WriteFile(elsewhere / "x.dat", "x");
    ASSERT_TRUE(ShowsChange(other));
    EXPECT_TRUE(file.Unchanged());
    EXPECT_TRUE(names.Unchanged());
}

// The watches of one directory share its request; once it is completed, they count changed
// for good without another look, and a new watch gets a new one. Each is cancelled when its
// last watch goes.
TEST_F(SettledChangeWatchTest, WatchesOfOneDirectoryShareItsRequestUntilItIsCompleted)
{
    testing::FaultyWatchKernel kernel;
    {
        ChangeWatch watch(&kernel);
        ChangeWatch::Handle first = watch.WatchFile(m_file);
        const int perWatch = kernel.made; // the parent, and the directory
        ChangeWatch::Handle second = watch.WatchFile(m_file);
        EXPECT_EQ(kernel.made, perWatch);
        WriteInfoFile(m_above, m_program);
        ASSERT_TRUE(ShowsChange(first));
        const int looks = kernel.looks;
        EXPECT_FALSE(second.Unchanged());
        EXPECT_EQ(kernel.looks, looks);
        const ChangeWatch::Handle third = watch.WatchFile(m_file);
        EXPECT_EQ(kernel.made, perWatch + 1) << "the parent's is shared still";
        EXPECT_TRUE(third.Unchanged());
        first = ChangeWatch::Handle();
        EXPECT_EQ(kernel.closed, 0);
        second = ChangeWatch::Handle();
        EXPECT_EQ(kernel.closed, 1);
    }
    EXPECT_EQ(kernel.closed, kernel.made);
}

// Where the watch cannot be trusted it is not had: the file is proved by its stamp.
TEST_F(ChangeWatchTest, WhatCannotBeWatchedIsNotWatched)
{
    struct Case
    {
        const char* name;
        void (*fault)(testing::FaultyWatchKernel& kernel, const fs::path& program);
    };
    const Case cases[] = {
        {"requests refused",
         [](testing::FaultyWatchKernel& k, const fs::path&) { k.refuseRequests = true; }},
        {"the program directory refused",
         [](testing::FaultyWatchKernel& k, const fs::path& p) { k.refusedFolder = p; }},
        {"a folder above refused", [](testing::FaultyWatchKernel& k, const fs::path& p)
         { k.refusedFolder = p.parent_path(); }},
        {"a network drive",
         [](testing::FaultyWatchKernel& k, const fs::path&) { k.driveType = DRIVE_REMOTE; }},
        {"a removable drive",
         [](testing::FaultyWatchKernel& k, const fs::path&) { k.driveType = DRIVE_REMOVABLE; }},
        {"a CD", [](testing::FaultyWatchKernel& k, const fs::path&) { k.driveType = DRIVE_CDROM; }},
        {"a junction above",
         [](testing::FaultyWatchKernel& k, const fs::path& p) { k.junction = p.parent_path(); }},
        {"the program directory a junction",
         [](testing::FaultyWatchKernel& k, const fs::path& p) { k.junction = p; }},
        {"a folder above turned into a junction while the requests are asked",
         [](testing::FaultyWatchKernel& k, const fs::path& p)
         { k.junctionOnceAsked = p.parent_path(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::FaultyWatchKernel kernel;
        c.fault(kernel, m_program);
        {
            ChangeWatch watch(&kernel);
            EXPECT_FALSE(watch.WatchFile(m_file).IsWatching());
            EXPECT_FALSE(watch.WatchDirectory(m_program).IsWatching());
        }
        EXPECT_EQ(kernel.closed, kernel.made);
    }
    testing::FaultyWatchKernel kernel;
    kernel.driveType = DRIVE_RAMDISK;
    EXPECT_TRUE(ChangeWatch(&kernel).WatchFile(m_file).IsWatching());
}

// A request the system fails: nothing watched is trusted, and nothing more is watched.
TEST_F(SettledChangeWatchTest, AFailedRequestCountsEveryWatchChangedForGood)
{
    testing::FaultyWatchKernel kernel;
    {
        ChangeWatch watch(&kernel);
        const ChangeWatch::Handle file = watch.WatchFile(m_file);
        const ChangeWatch::Handle names = watch.WatchDirectory(m_program);
        EXPECT_TRUE(names.Unchanged());
        kernel.failRequests = true;
        EXPECT_FALSE(file.Unchanged());
        kernel.failRequests = false;
        EXPECT_FALSE(names.Unchanged());
        EXPECT_FALSE(watch.WatchFile(m_file).IsWatching());
        EXPECT_EQ(kernel.closed, kernel.made) << "every request cancelled at the failure";
    }
}

// A load looks at its watches once per row: where nothing changed, a look reads what the
// system wrote of its requests and makes no system call (a wait that does not wait costs
// 20 µs under Wine).
TEST_F(SettledChangeWatchTest, ALookAtAnUnchangedWatchMakesNoSystemCall)
{
    testing::FaultyWatchKernel kernel;
    ChangeWatch watch(&kernel);
    const ChangeWatch::Handle file = watch.WatchFile(m_file);
    const ChangeWatch::Handle names = watch.WatchDirectory(m_program);
    const int calls = kernel.calls;
    for (int row = 0; row < 100; ++row)
    {
        ASSERT_TRUE(file.Unchanged());
        ASSERT_TRUE(names.Unchanged());
    }
    EXPECT_EQ(kernel.calls, calls);
    EXPECT_GE(kernel.looks, 200);
}

// The system completes a request in the program's memory of its own accord: looks one after
// the other, with no wait between them in which it could be handed to this thread, see a
// change made meanwhile.
TEST_F(SettledChangeWatchTest, AChangeShowsToLooksWithNoWaitBetween)
{
    const ChangeWatch::Handle file = m_watch.WatchFile(m_file);
    WriteInfoFile(m_above, m_program);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < deadline)
    {
        shown = !file.Unchanged();
    }
    EXPECT_TRUE(shown);
}

// A request belongs to the thread that asked it, which the system cancels when that thread
// ends: the watch put there counts changed from then on, and never unchanged after a change.
TEST_F(SettledChangeWatchTest, AWatchPutByAThreadThatEndedIsNeverTrustedAfterAChange)
{
    ChangeWatch::Handle file;
    std::thread([&] { file = m_watch.WatchFile(m_file); }).join();
    ASSERT_TRUE(file.IsWatching());
    WriteInfoFile(m_above, m_program);
    EXPECT_TRUE(ShowsChange(file));
}

#endif

// Where nothing is left to pass on, before a test's watches are put.
#ifdef _WIN32
using QuietChangeWatchTest = SettledChangeWatchTest;
#else
using QuietChangeWatchTest = ChangeWatchTest; // inotify's events are queued in the call
#endif

TEST_F(QuietChangeWatchTest, AnOtherKernelCountsEveryWatchChanged)
{
    testing::FaultyWatchKernel kernel;
    ChangeWatch watch(SystemWatchKernel());
    ChangeWatch::Handle file = watch.WatchFile(m_file);
    EXPECT_TRUE(file.Unchanged());
    watch.UseKernel(&kernel);
    EXPECT_FALSE(file.Unchanged());
    file = watch.WatchFile(m_file);
    EXPECT_TRUE(file.Unchanged());
    EXPECT_GT(kernel.looks, 0);
}

} // namespace
} // namespace vantorcl
