#include "tests/support/faulty_watch_kernel.h"

#include <cstring>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/inotify.h>
#endif

namespace vantorcl::testing
{

#ifdef _WIN32

// A request of the system's, counted, and failed when the test says so.
class FaultyWatchKernel::Counted final : public Request
{
public:
    Counted(FaultyWatchKernel& kernel, std::unique_ptr<Request> real)
        : m_kernel(kernel), m_real(std::move(real))
    {
        ++m_kernel.made;
    }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() override { ++m_kernel.closed; }

    RequestState State() const override
    {
        ++m_kernel.looks;
        return m_kernel.failRequests ? RequestState::Failed : m_real->State();
    }

private:
    FaultyWatchKernel& m_kernel;
    std::unique_ptr<Request> m_real;
};

unsigned FaultyWatchKernel::DriveType(const std::filesystem::path& root)
{
    ++calls;
    return driveType ? *driveType : SystemWatchKernel()->DriveType(root);
}

std::optional<unsigned long> FaultyWatchKernel::Attributes(const std::filesystem::path& path)
{
    ++calls;
    std::optional<unsigned long> attributes = SystemWatchKernel()->Attributes(path);
    const bool isJunction =
        (!junction.empty() && path == junction) || (m_asked && path == junctionOnceAsked);
    if (attributes && isJunction)
    {
        *attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    }
    return attributes;
}

std::unique_ptr<WatchKernel::Request>
FaultyWatchKernel::AskChanges(const std::filesystem::path& dir, unsigned long filter)
{
    ++calls;
    if (refuseRequests || (!refusedFolder.empty() && dir == refusedFolder))
    {
        return nullptr;
    }
    std::unique_ptr<Request> real = SystemWatchKernel()->AskChanges(dir, filter);
    if (real == nullptr)
    {
        return nullptr;
    }
    m_asked = m_asked || (!junctionOnceAsked.empty() && dir == junctionOnceAsked);
    return std::make_unique<Counted>(*this, std::move(real));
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
