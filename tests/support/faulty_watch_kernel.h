#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "data/change_watch.h"

namespace vantorcl::testing
{

#ifdef _WIN32

// The system's change notifications, with the failures a test turns on: notifications
// refused, a wait that fails, another kind of drive, a junction on the way; and how many
// notifications are open and how many waits were made.
class FaultyWatchKernel final : public WatchKernel
{
public:
    unsigned DriveType(const std::filesystem::path& root) override;
    std::optional<unsigned long> Attributes(const std::filesystem::path& path) override;
    Notification FindFirstChange(const std::filesystem::path& dir, unsigned long filter) override;
    void CloseChange(Notification notification) override;
    unsigned long WaitAny(const Notification* notifications, unsigned long count) override;

    bool refuseNotifications = false;           // as when the folders cannot be opened for them
    std::filesystem::path refusedFolder;        // one folder refused
    bool failWaits = false;                     // WAIT_FAILED at every wait
    std::optional<unsigned> driveType;          // the real one when not set (DRIVE_REMOTE: a share)
    std::filesystem::path junction;             // a folder said to be a reparse point
    std::filesystem::path junctionOnceNotified; // one, after a notification on it was given

    int made = 0;   // notifications given
    int closed = 0; // and closed
    int waits = 0;

private:
    bool m_notified = false;
};

#else

// Magic numbers of file systems, as fstatfs gives them.
inline constexpr std::uint32_t kExt4Type = 0xEF53;
inline constexpr std::uint32_t kNfsType = 0x6969;

// The system's inotify, with the failures a test turns on: the kernel's limits reached, a
// queue that overflows, a descriptor that fails, and another file system under every path.
class FaultyWatchKernel final : public WatchKernel
{
public:
    int Open() override;
    int AddWatch(int fd, const std::filesystem::path& path, std::uint32_t mask) override;
    void RemoveWatch(int fd, int wd) override;
    std::ptrdiff_t QueuedBytes(int fd) override;
    std::ptrdiff_t Read(int fd, char* buffer, std::size_t size) override;
    void Close(int fd) override;
    std::optional<std::uint32_t> FileSystemType(const std::filesystem::path& path) override;

    bool refuseDescriptors = false; // as when max_user_instances is reached
    bool refuseWatches = false;     // as when max_user_watches is reached
    int overflows = 0;              // reads left that find the queue overflowed
    bool overflowEveryRead = false;
    bool failReads = false;                      // the descriptor fails at every read
    std::optional<std::uint32_t> fileSystemType; // the real one when not set

    int looks = 0;       // at the queue
    int failedReads = 0; // reads that failed
};

#endif

} // namespace vantorcl::testing
