#pragma once

// The system calls the change watch makes on Windows: change notifications on directories,
// a wait that does not wait, and what a path's drive and folders are.

#include <filesystem>
#include <optional>

namespace vantorcl
{

// SystemWatchKernel(), or a test's own to make the calls fail or to name another drive.
// None of these throws.
class WatchKernel
{
public:
    // A change notification handle (HANDLE); null is none.
    using Notification = void*;

    virtual ~WatchKernel() = default;

    // GetDriveTypeW of the root `root` ("C:\"): DRIVE_FIXED, DRIVE_REMOTE, ...
    virtual unsigned DriveType(const std::filesystem::path& root) = 0;

    // GetFileAttributesW of `path`, nothing when it cannot be examined (missing).
    virtual std::optional<unsigned long> Attributes(const std::filesystem::path& path) = 0;

    // FindFirstChangeNotificationW on the directory `dir` for the changes of `filter`
    // (FILE_NOTIFY_CHANGE_*) to its entries, not those below: a handle that is signalled
    // once one has happened; null when refused.
    virtual Notification FindFirstChange(const std::filesystem::path& dir,
                                         unsigned long filter) = 0;

    virtual void CloseChange(Notification notification) = 0;

    // WaitForMultipleObjects over `count` handles (at most 64), for any, without waiting:
    // WAIT_OBJECT_0 + the first one signalled, WAIT_TIMEOUT for none, WAIT_FAILED.
    virtual unsigned long WaitAny(const Notification* notifications, unsigned long count) = 0;
};

// The system's own calls.
WatchKernel* SystemWatchKernel();

} // namespace vantorcl
