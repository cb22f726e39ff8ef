// The POSIX half of regular_file.h: descriptors opened without waiting, stamps from stat.

#include "data/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorcl
{

namespace
{

std::int64_t Ns(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * kNsPerSecond + time.tv_nsec;
}

FileStamp StampFrom(const struct stat& status)
{
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.mtimeNs = Ns(status.st_mtim);
    stamp.ctimeNs = Ns(status.st_ctim);
    return stamp;
}

std::int64_t CoarseTickNs()
{
#if defined(CLOCK_REALTIME_COARSE)
    struct timespec tick;
    if (::clock_getres(CLOCK_REALTIME_COARSE, &tick) == 0)
    {
        return std::clamp<std::int64_t>(Ns(tick), 1'000'000, 100'000'000);
    }
#endif
    return 10'000'000;
}

} // namespace

RegularFile::Handle RegularFile::Closed()
{
    return -1;
}

std::optional<FileStamp> StampOf(const std::filesystem::path& file)
{
    struct stat status;
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
    {
        return std::nullopt;
    }
    return StampFrom(status);
}

std::optional<FileStamp> DirectoryStampOf(const std::filesystem::path& dir)
{
    struct stat status;
    if (::stat(dir.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    {
        return std::nullopt;
    }
    return StampFrom(status);
}

std::int64_t FileClockTickNs()
{
    static const std::int64_t tick = CoarseTickNs();
    return tick;
}

std::optional<RegularFile> RegularFile::Open(const std::filesystem::path& file)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever; with it the open
    // returns at once and the fstat below turns the FIFO away. Never a controlling terminal.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
    {
        return std::nullopt;
    }
    struct stat status;
    // Regular after all: reads wait as usual from here on (a file system need not honour
    // O_NONBLOCK for regular files, and none has to).
    const int flags = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0
                          ? ::fcntl(fd, F_GETFL)
                          : -1;
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
    {
        ::close(fd);
        return std::nullopt;
    }
    return RegularFile(fd, StampFrom(status));
}

std::ptrdiff_t RegularFile::Read(char* buffer, std::size_t size)
{
    if (m_handle == Closed())
    {
        return -1;
    }
    for (;;)
    {
        const ssize_t got = ::read(m_handle, buffer, size);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        return got < 0 ? -1 : static_cast<std::ptrdiff_t>(got);
    }
}

void RegularFile::Close()
{
    if (m_handle != Closed())
    {
        ::close(m_handle);
        m_handle = Closed();
    }
}

} // namespace vantorcl
