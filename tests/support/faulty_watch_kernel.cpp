/*
 * Passes inotify calls on to the system's kernel, except where a switch set by the test makes one
 * fail. A pretended overflow takes two calls: QueuedBytes reports something waiting, then Read
 * hands over the overflow event and counts it off. Removing a watch and closing pass straight
 * through.
 */
#include "tests/support/faulty_watch_kernel.h"

#include <cstring>

#ifdef __linux__
#include <sys/inotify.h>
#endif

namespace vantorcl::testing
{

int FaultyWatchKernel::Open()
{
    WatchKernel* real = SystemWatchKernel();
    // This also refuses when the system has no watch kernel. The calls that take a descriptor use
    // the pointer unchecked, so they need a successful Open first.
    return refuseDescriptors || real == nullptr ? -1 : real->Open();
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
    // Counted before the switches are tested, so looks that fail count as well.
    ++looks;
    if (failReads)
    {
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
        return -1;
    }
#ifdef __linux__
    if (overflowEveryRead || overflows > 0)
    {
        // Stays at 0 when only overflowEveryRead is set.
        overflows = overflows > 0 ? overflows - 1 : 0;
        // The kernel's own event for it: no watch, no name, the events after it lost.
        inotify_event event{};
        event.wd = -1;
        event.mask = IN_Q_OVERFLOW;
        std::memcpy(buffer, &event, sizeof event);
        return static_cast<std::ptrdiff_t>(sizeof event);
    }
#endif
    return SystemWatchKernel()->Read(fd, buffer, size);
}

void FaultyWatchKernel::Close(int fd)
{
    SystemWatchKernel()->Close(fd);
}

std::optional<std::uint32_t> FaultyWatchKernel::FileSystemType(const std::filesystem::path& path)
{
    if (fileSystemType)
    {
        return fileSystemType;
    }
    WatchKernel* real = SystemWatchKernel();
    return real == nullptr ? std::nullopt : real->FileSystemType(path);
}

} // namespace vantorcl::testing
