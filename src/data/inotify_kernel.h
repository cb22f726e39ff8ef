#pragma once

// The kernel calls the change watch makes on Linux: inotify's, and the type of the file
// system that holds a path.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantorcl
{

// SystemWatchKernel(), or a test's own to make the calls fail or to name another file
// system. None of these throws.
class WatchKernel
{
public:
    virtual ~WatchKernel() = default;

    // A new inotify descriptor, non-blocking and closed on exec; -1 when refused (the
    // user's max_user_instances reached).
    virtual int Open() = 0;

    // Adds `mask` to the watch of `path` on `fd` (IN_DONT_FOLLOW in it: of a symbolic link
    // itself): the watch descriptor, the same for every path of one inode; -1 when refused
    // (the user's max_user_watches reached, the path missing, not a directory for
    // IN_ONLYDIR).
    virtual int AddWatch(int fd, const std::filesystem::path& path, std::uint32_t mask) = 0;

    virtual void RemoveWatch(int fd, int wd) = 0;

    // How many bytes of events are queued on `fd` (FIONREAD: a cheaper call than a read
    // that finds none), -1 when the descriptor fails.
    virtual std::ptrdiff_t QueuedBytes(int fd) = 0;

    // One read of `fd` into `buffer`: the bytes of the whole events read, 0 when none is
    // queued, -1 when the descriptor fails.
    virtual std::ptrdiff_t Read(int fd, char* buffer, std::size_t size) = 0;

    virtual void Close(int fd) = 0;

    // The type of the file system that holds `path` (fstatfs's f_type, symbolic links
    // followed), or nothing when it cannot be examined.
    virtual std::optional<std::uint32_t> FileSystemType(const std::filesystem::path& path) = 0;
};

// The real kernel's inotify.
WatchKernel* SystemWatchKernel();

} // namespace vantorcl
