/*
 * Checks which file system types count as local and, on Linux, when a watch reports a change. A
 * path given to WatchFile or WatchDirectory yields a handle: IsWatching tells whether the path was
 * accepted, Unchanged whether its state can still be relied on. The fixture first tries a watch in
 * its own temporary directory and skips the test where that is refused.
 */
#include "data/change_watch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/local_file_systems.h"
#include "tests/support/faulty_watch_kernel.h"
#include "tests/support/symlinks.h"
#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

namespace fs = std::filesystem;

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

#ifdef __linux__

class ChangeWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_file = m_dir.Write("rominfo.dat", "[s]\n");
        // The handle tried here is a temporary and is gone before the test body makes its own.
        if (!m_watch.WatchFile(m_file).IsWatching())
        {
            GTEST_SKIP() << m_dir.Path() << " is not on a local file system without links";
        }
    }

    testing::TempDir m_dir;
    fs::path m_file;
    // Declared after m_dir, so it is destroyed before the directory it watches.
    ChangeWatch m_watch{SystemWatchKernel()};
};

// A path the watches cannot stand for is not watched: the caches prove it by its stamp.
TEST_F(ChangeWatchTest, PathsThatTheWatchesCannotFollowAreNotWatched)
{
    EXPECT_FALSE(m_watch.WatchFile("rominfo.dat").IsWatching()) << "relative";
    EXPECT_FALSE(m_watch.WatchFile(m_dir.Path() / "missing.dat").IsWatching());
    if (testing::CanMakeSymlinks())
    {
        fs::create_symlink(m_file, m_dir.Path() / "link.dat");
        fs::create_directory_symlink(m_dir.Path(), m_dir.Path() / "linked-dir");
        EXPECT_FALSE(m_watch.WatchFile(m_dir.Path() / "link.dat").IsWatching());
        // A link in the middle of the path is refused just like one at its end, though the file
        // itself is a regular one.
        EXPECT_FALSE(m_watch.WatchFile(m_dir.Path() / "linked-dir" / "rominfo.dat").IsWatching());
    }
    EXPECT_TRUE(m_watch.WatchFile(m_dir.Path() / "." / "rominfo.dat").IsWatching());
}

// Two watches on one inode share the kernel's watch: the one that goes leaves the other's.
TEST_F(ChangeWatchTest, WatchesOfOneFileAreIndependent)
{
    ChangeWatch::Handle first = m_watch.WatchFile(m_file);
    ChangeWatch::Handle second = m_watch.WatchFile(m_file);
    ChangeWatch::Handle dir = m_watch.WatchDirectory(m_dir.Path());
    // Assigning an empty handle gives up the first watch while the other two stay in use.
    first = ChangeWatch::Handle();
    EXPECT_TRUE(second.Unchanged());
    EXPECT_TRUE(dir.Unchanged());
    testing::WriteFile(m_file, "[t]\n");
    // The order matters: the directory must be seen unchanged after the write to the file, before
    // the new name below changes it.
    EXPECT_FALSE(second.Unchanged());
    EXPECT_TRUE(dir.Unchanged()) << "a file's bytes are no name of the directory";
    testing::WriteFile(m_dir.Path() / "new.dat", "");
    EXPECT_FALSE(dir.Unchanged());
    // A handle without a watch never claims "unchanged", so a caller cannot take a path that is
    // not watched for one that stayed the same.
    EXPECT_FALSE(ChangeWatch::Handle().Unchanged());
}

TEST_F(ChangeWatchTest, AnOtherKernelCountsEveryWatchChanged)
{
    // Declared before the watch that keeps using it, so it outlives that watch. The fixture's
    // m_watch would outlive this local kernel.
    testing::FaultyWatchKernel kernel;
    ChangeWatch watch(SystemWatchKernel());
    ChangeWatch::Handle file = watch.WatchFile(m_file);
    EXPECT_TRUE(file.Unchanged());
    watch.UseKernel(&kernel);
    // The file was not touched: the switch alone ends what the old handle can vouch for, and a new
    // watch is needed.
    EXPECT_FALSE(file.Unchanged());
    file = watch.WatchFile(m_file);
    EXPECT_TRUE(file.Unchanged());
    EXPECT_GT(kernel.looks, 0);
}

#endif // __linux__

} // namespace
} // namespace vantorcl
