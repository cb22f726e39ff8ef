#include "tests/support/faulty_watch_kernel.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/inotify.h>
#endif

namespace vantorcl::testing
{

#ifdef _WIN32

unsigned FaultyWatchKernel::DriveType(const std::filesystem::path& root)
{
    return driveType ? *driveType : SystemWatchKernel()->DriveType(root);
}

std::optional<unsigned long> FaultyWatchKernel::Attributes(const std::filesystem::path& path)
{
    std::optional<unsigned long> attributes = SystemWatchKernel()->Attributes(path);
    const bool isJunction =
        (!junction.empty() && path == junction) || (m_notified && path == junctionOnceNotified);
    if (attributes && isJunction)
    {
        *attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    }
    return attributes;
}

WatchKernel::Notification FaultyWatchKernel::FindFirstChange(const std::filesystem::path& dir,
                                                             unsigned long filter)
{
    if (refuseNotifications || (!refusedFolder.empty() && dir == refusedFolder))
    {
        return nullptr;
    }
    const Notification notification = SystemWatchKernel()->FindFirstChange(dir, filter);
    made += notification != nullptr ? 1 : 0;
    m_notified = m_notified || (!junctionOnceNotified.empty() && dir == junctionOnceNotified);
    return notification;
}

void FaultyWatchKernel::CloseChange(Notification notification)
{
    ++closed;
    SystemWatchKernel()->CloseChange(notification);
}

unsigned long FaultyWatchKernel::WaitAny(const Notification* notifications, unsigned long count)
{
    ++waits;
    return failWaits ? WAIT_FAILED : SystemWatchKernel()->WaitAny(notifications, count);
}

#else

int FaultyWatchKernel::Open()
{
    return refuseDescriptors ? -1 : SystemWatchKernel()->Open();
}

int FaultyWatchKernel::AddWatch(int fd, const std::filesystem::path& path, std::uint32_t mask)
{
    return refuseWatches ? -1 : SystemWatchKernel()->AddWatch(fd, path, mask);
}

void FaultyWatchKernel::RemoveWatch(int fd, int wd)
{
    SystemWatchKernel()->RemoveWatch(fd, wd);
}

std::ptrdiff_t FaultyWatchKernel::QueuedBytes(int fd)
{
    ++looks;
    if (failReads)
    {
        ++failedReads;
        return -1;
    }
    if (overflowEveryRead || overflows > 0)
    {
        return 1; // Read gives the overflow
    }
    return SystemWatchKernel()->QueuedBytes(fd);
}

std::ptrdiff_t FaultyWatchKernel::Read(int fd, char* buffer, std::size_t size)
{
    if (failReads)
    {
        ++failedReads;
        return -1;
    }
    if (overflowEveryRead || overflows > 0)
    {
        overflows = overflows > 0 ? overflows - 1 : 0;
        // The kernel's own event for it: no watch, no name, the events after it lost.
        inotify_event event{};
        event.wd = -1;
        event.mask = IN_Q_OVERFLOW;
        std::memcpy(buffer, &event, sizeof event);
        return static_cast<std::ptrdiff_t>(sizeof event);
    }
    return SystemWatchKernel()->Read(fd, buffer, size);
}

void FaultyWatchKernel::Close(int fd)
{
    SystemWatchKernel()->Close(fd);
}

std::optional<std::uint32_t> FaultyWatchKernel::FileSystemType(const std::filesystem::path& path)
{
    return fileSystemType ? fileSystemType : SystemWatchKernel()->FileSystemType(path);
}

#endif

} // namespace vantorcl::testing
