#pragma once

// The system calls the change watch makes on Windows: requests for a directory's changes that
// the system completes in the program's memory, and what a path's drive and folders are.

#include <filesystem>
#include <memory>
#include <optional>

namespace vantorcl
{

// SystemWatchKernel(), or a test's own to make the calls fail or to name another drive.
// None of these throws but by running out of memory.
class WatchKernel
{
public:
    // Where a request for changes stands.
    enum class RequestState
    {
        Pending, // nothing has changed since it was asked
        Changed, // a change completed it (or it was cancelled: nothing more is heard)
        Failed,  // the system failed it, and may have missed a change
    };

    // One request for the changes of a directory (ReadDirectoryChangesW, overlapped). The
    // system completes it once one has happened by writing its OVERLAPPED, so State() is a
    // read of memory and no system call. Going, it cancels the request and waits until the
    // system has written the cancellation (the system writes the memory up to then).
    class Request
    {
    public:
        virtual ~Request() = default;
        virtual RequestState State() const = 0;
    };

    virtual ~WatchKernel() = default;

    // GetDriveTypeW of the root `root` ("C:\"): DRIVE_FIXED, DRIVE_REMOTE, ...
    virtual unsigned DriveType(const std::filesystem::path& root) = 0;

    // GetFileAttributesW of `path`, nothing when it cannot be examined (missing).
    virtual std::optional<unsigned long> Attributes(const std::filesystem::path& path) = 0;

    // A request for the changes of `filter` (FILE_NOTIFY_CHANGE_*) to the entries of the
    // directory `dir`, not those below; null when refused (the folder cannot be opened, the
    // file system tells of no changes).
    virtual std::unique_ptr<Request> AskChanges(const std::filesystem::path& dir,
                                                unsigned long filter) = 0;
};

// The system's own calls.
WatchKernel* SystemWatchKernel();

} // namespace vantorcl
