#include "data/inotify_kernel.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace vantorcl
{

namespace
{

class LinuxKernel final : public WatchKernel
{
public:
    int Open() override { return ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

    int AddWatch(int fd, const std::filesystem::path& path, std::uint32_t mask) override
    {
        return ::inotify_add_watch(fd, path.c_str(), mask);
    }

    void RemoveWatch(int fd, int wd) override { ::inotify_rm_watch(fd, wd); }

    std::ptrdiff_t QueuedBytes(int fd) override
    {
        int queued = 0;
        return ::ioctl(fd, FIONREAD, &queued) == 0 ? queued : -1;
    }

    std::ptrdiff_t Read(int fd, char* buffer, std::size_t size) override
    {
        for (;;)
        {
            const ssize_t got = ::read(fd, buffer, size);
            if (got >= 0)
            {
                return got;
            }
            if (errno == EAGAIN)
            {
                return 0;
            }
            if (errno != EINTR)
            {
                return -1;
            }
        }
    }

    void Close(int fd) override { ::close(fd); }

    std::optional<std::uint32_t> FileSystemType(const std::filesystem::path& path) override
    {
        const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0)
        {
            return std::nullopt;
        }
        struct statfs info;
        const bool known = ::fstatfs(fd, &info) == 0;
        ::close(fd);
        // f_type is a signed word; the magic numbers are 32 bits.
        return known ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(info.f_type))
                     : std::nullopt;
    }
};

} // namespace

WatchKernel* SystemWatchKernel()
{
    static LinuxKernel kernel;
    return &kernel;
}

} // namespace vantorcl
