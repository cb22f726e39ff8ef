#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "data/change_watch.h"

namespace vantorcl::testing
{

#ifdef _WIN32

// The system's requests for changes, with the failures a test turns on: requests refused,
// requests the system fails, another kind of drive, a junction on the way; and how many
// requests are pending, how many looks were made at them and how many system calls.
class FaultyWatchKernel final : public WatchKernel
{
public:
    unsigned DriveType(const std::filesystem::path& root) override;
    std::optional<unsigned long> Attributes(const std::filesystem::path& path) override;
    std::unique_ptr<Request> AskChanges(const std::filesystem::path& dir,
                                        unsigned long filter) override;

    bool refuseRequests = false;             // as when the folders cannot be opened for them
    std::filesystem::path refusedFolder;     // one folder refused
    bool failRequests = false;               // every request reads as failed by the system
    std::optional<unsigned> driveType;       // the real one when not set (DRIVE_REMOTE: a share)
    std::filesystem::path junction;          // a folder said to be a reparse point
    std::filesystem::path junctionOnceAsked; // one, after a request on it was asked

    int made = 0;   // requests asked
    int closed = 0; // and cancelled
    int looks = 0;  // at a request's state
    int calls = 0;  // to the system: every call above but the looks

private:
    class Counted;
    bool m_asked = false;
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
