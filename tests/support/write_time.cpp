/*
 * Saves a file's write time as one 64-bit number and can set it again later. The constructor and
 * PutBack must pack and unpack that number the same way on each platform, or the time would not
 * survive the round trip.
 */
#include "tests/support/write_time.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace vantorcl::testing
{

namespace
{

[[noreturn]] void Fail(const char* what, const std::filesystem::path& file)
{
    throw std::runtime_error(std::string(what) + " " + file.string());
}

#ifdef _WIN32

// Opens `file` for its attributes, sharing everything.
HANDLE OpenForTimes(const std::filesystem::path& file, DWORD access)
{
    const HANDLE handle =
        ::CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
    {
        Fail("cannot open", file);
    }
    return handle;
}

#endif

} // namespace

SavedWriteTime::SavedWriteTime(const std::filesystem::path& file) : m_file(file)
{
#ifdef _WIN32
    // Asks only for the right to read attributes, not the contents.
    const HANDLE handle = OpenForTimes(file, FILE_READ_ATTRIBUTES);
    FILETIME written;
    // The result is kept so that the handle is closed before Fail throws.
    const bool got = ::GetFileTime(handle, nullptr, nullptr, &written) != 0;
    ::CloseHandle(handle);
    if (!got)
    {
        Fail("cannot read the write time of", file);
    }
    // The high half is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    m_time = static_cast<std::int64_t>((std::uint64_t{written.dwHighDateTime} << 32) |
                                       written.dwLowDateTime);
#else
    struct stat status;
    if (::stat(file.c_str(), &status) != 0)
    {
        Fail("cannot read the write time of", file);
    }
    // 5 s and 7 ns become 5000000007, which PutBack divides back into 5 and 7.
    m_time =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
#endif
}

void SavedWriteTime::PutBack() const
{
#ifdef _WIN32
    const HANDLE handle = OpenForTimes(m_file, FILE_WRITE_ATTRIBUTES);
    FILETIME written;
    // The cast to DWORD keeps the low 32 bits; the high half is shifted down first.
    written.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(m_time));
    written.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(m_time) >> 32);
    const bool set = ::SetFileTime(handle, nullptr, nullptr, &written) != 0;
    ::CloseHandle(handle);
    if (!set)
    {
        Fail("cannot set the write time of", m_file);
    }
#else
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT; // the access time stays as it is
    times[1].tv_sec = static_cast<time_t>(m_time / 1'000'000'000);
    times[1].tv_nsec = static_cast<long>(m_time % 1'000'000'000);
    // A relative path is taken from the current directory, and flag 0 follows a symbolic link, as
    // stat does when the time is read.
    if (::utimensat(AT_FDCWD, m_file.c_str(), times, 0) != 0)
    {
        Fail("cannot set the write time of", m_file);
    }
#endif
}

} // namespace vantorcl::testing
