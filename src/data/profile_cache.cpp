#include "data/profile_cache.h"

#include <algorithm>
#include <chrono>

#if defined(__unix__) || defined(__APPLE__)
#define VANTORCL_PROFILE_POSIX 1
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#include <system_error>
#endif

namespace vantorcl::profile
{

namespace
{

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::int64_t kFineMarginNs = 50'000'000;           // 50 ms beyond the clock lag
constexpr std::int64_t kWholeSecondMarginNs = 2'500'000'000; // FAT keeps 2 s steps

#if VANTORCL_PROFILE_POSIX

std::int64_t Ns(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * kNsPerSecond + time.tv_nsec;
}

FileStamp StampOf(const struct stat& status)
{
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::uint64_t>(status.st_size);
#if defined(__APPLE__)
    stamp.mtimeNs = Ns(status.st_mtimespec);
    stamp.ctimeNs = Ns(status.st_ctimespec);
#else
    stamp.mtimeNs = Ns(status.st_mtim);
    stamp.ctimeNs = Ns(status.st_ctim);
#endif
    return stamp;
}

// Reads the open regular file `fd` to its end, however it has grown since its stat.
bool ReadOpenFile(int fd, std::string& bytes, FileStamp& stamp)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uint64_t>(status.st_size) > kMaxFileSize)
    {
        return false;
    }
    // Regular after all: reads wait as usual (no file system needs to honour O_NONBLOCK).
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
    {
        return false;
    }
    stamp = StampOf(status);
    const auto expected = static_cast<std::size_t>(status.st_size);
    bytes.resize(expected);
    std::size_t got = 0;
    while (got < expected)
    {
        const ssize_t n = ::read(fd, bytes.data() + got, expected - got);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            return false;
        }
        if (n == 0)
        {
            bytes.resize(got); // cut short since the stat
            return true;
        }
        got += static_cast<std::size_t>(n);
    }
    char chunk[16384];
    for (;;)
    {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            return false;
        }
        if (n == 0)
        {
            return true;
        }
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileSize)
        {
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

class SystemAccess final : public FileAccess
{
public:
    std::optional<FileStamp> Stat(const std::filesystem::path& file) override
    {
        struct stat status;
        if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        {
            return std::nullopt;
        }
        return StampOf(status);
    }

    bool Read(const std::filesystem::path& file, std::string& bytes, FileStamp& stamp) override
    {
        // Read-only, never a controlling terminal, and no waiting on a FIFO that took the
        // file's place since the stat (reading a regular file is not affected).
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
        {
            return false;
        }
        bool read = false;
        try
        {
            read = ReadOpenFile(fd, bytes, stamp);
        }
        catch (...)
        {
            ::close(fd);
            throw;
        }
        ::close(fd);
        return read;
    }

    std::int64_t NowNs() override
    {
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        return Ns(now);
    }

    std::int64_t ClockLagNs() override { return m_lagNs; }

private:
    static std::int64_t CoarseTickNs()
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

    const std::int64_t m_lagNs = CoarseTickNs();
};

#else // not POSIX: the standard library's view of files, without device, inode or ctime

// Nanoseconds since a whole second near the first call, so that the clock's own epoch (1601
// on Windows) cannot overflow the count and a whole-second timestamp still reads as one.
std::int64_t FileTimeNs(std::filesystem::file_time_type time)
{
    using std::chrono::duration_cast;
    static const auto base = duration_cast<std::chrono::seconds>(
        std::filesystem::file_time_type::clock::now().time_since_epoch());
    const auto sinceEpoch = time.time_since_epoch();
    const auto seconds = duration_cast<std::chrono::seconds>(sinceEpoch);
    const auto rest = duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds);
    return (seconds - base).count() * kNsPerSecond + rest.count();
}

class SystemAccess final : public FileAccess
{
public:
    std::optional<FileStamp> Stat(const std::filesystem::path& file) override
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error) || error)
        {
            return std::nullopt;
        }
        FileStamp stamp;
        stamp.size = std::filesystem::file_size(file, error);
        if (error)
        {
            return std::nullopt;
        }
        const auto written = std::filesystem::last_write_time(file, error);
        if (error)
        {
            return std::nullopt;
        }
        stamp.mtimeNs = FileTimeNs(written);
        return stamp;
    }

    bool Read(const std::filesystem::path& file, std::string& bytes, FileStamp& stamp) override
    {
        const std::optional<FileStamp> before = Stat(file);
        if (!before || before->size > kMaxFileSize)
        {
            return false;
        }
        stamp = *before;
        std::ifstream in(file, std::ios::binary);
        if (!in)
        {
            return false;
        }
        bytes.resize(static_cast<std::size_t>(before->size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad())
        {
            return false;
        }
        // The file may have grown since its stat: read on to its end.
        char chunk[16384];
        while (in.good())
        {
            in.read(chunk, sizeof chunk);
            const auto got = static_cast<std::size_t>(in.gcount());
            if (bytes.size() + got > kMaxFileSize)
            {
                return false;
            }
            bytes.append(chunk, got);
        }
        return !in.bad();
    }

    std::int64_t NowNs() override
    {
        return FileTimeNs(std::filesystem::file_time_type::clock::now());
    }

    std::int64_t ClockLagNs() override { return 16'000'000; }
};

#endif

} // namespace

FileAccess& SystemFileAccess()
{
    static SystemAccess access;
    return access;
}

ProfileCache::ProfileCache(FileAccess& access, std::size_t capacity)
    : m_access(access), m_capacity(std::max<std::size_t>(capacity, 1))
{
    m_entries.reserve(m_capacity);
}

std::int64_t ProfileCache::RacyMarginNs(const FileStamp& stamp, std::int64_t clockLagNs)
{
    const bool wholeSeconds =
        stamp.mtimeNs % kNsPerSecond == 0 && stamp.ctimeNs % kNsPerSecond == 0;
    return wholeSeconds ? kWholeSecondMarginNs : kFineMarginNs + clockLagNs;
}

bool ProfileCache::IsRacyAt(const FileStamp& stamp, std::int64_t readStartNs) const
{
    // Racy unless the last change is older than the read by more than the margin; a change
    // in the future (a clock out of step) is racy as well. The change time is stamped by the
    // system on every change and no program can set it, so where there is one it alone
    // tells: a modification time restored from an archive or set into the future by a copy
    // then does not make every call read the file again.
    const std::int64_t lastChange = stamp.ctimeNs != 0 ? stamp.ctimeNs : stamp.mtimeNs;
    return lastChange >= readStartNs - RacyMarginNs(stamp, m_access.ClockLagNs());
}

ProfileCache::Entry* ProfileCache::FindEntry(const std::filesystem::path& file)
{
    for (Entry& entry : m_entries)
    {
        if (entry.file.native() == file.native())
        {
            return &entry;
        }
    }
    return nullptr;
}

void ProfileCache::Forget(const std::filesystem::path& file)
{
    std::erase_if(m_entries,
                  [&](const Entry& entry) { return entry.file.native() == file.native(); });
}

ProfileCache::Entry* ProfileCache::Refresh(const std::filesystem::path& file, Entry* entry)
{
    // The time is taken before the bytes are read: a change while they are read is then
    // never older than the read.
    const std::int64_t readStartNs = m_access.NowNs();
    std::string bytes;
    FileStamp stamp;
    ++m_counters.reads;
    if (!m_access.Read(file, bytes, stamp))
    {
        Forget(file);
        return nullptr;
    }
    const bool racy = IsRacyAt(stamp, readStartNs);

    if (entry != nullptr)
    {
        const bool sameBytes = entry->utf16 ? entry->racy && entry->racyRawBytes == bytes
                                            : entry->index->Text() == bytes;
        if (sameBytes)
        {
            ++m_counters.reuses;
            entry->stamp = stamp;
            entry->racy = racy;
            if (!racy)
            {
                std::string().swap(entry->racyRawBytes);
            }
            return entry;
        }
        Forget(file); // the old index goes before the new one is built
        entry = nullptr;
    }

    Entry fresh;
    fresh.file = file;
    fresh.stamp = stamp;
    fresh.racy = racy;
    fresh.utf16 = DetectEncoding(bytes) == Encoding::kUtf16Le;
    fresh.index = IndexFileBytes(bytes);
    if (fresh.utf16 && racy)
    {
        fresh.racyRawBytes = std::move(bytes);
    }
    ++m_counters.parses;

    if (m_entries.size() >= m_capacity)
    {
        m_entries.erase(std::min_element(m_entries.begin(), m_entries.end(),
                                         [](const Entry& a, const Entry& b)
                                         { return a.lastUse < b.lastUse; }));
    }
    m_entries.push_back(std::move(fresh));
    return &m_entries.back();
}

std::string ProfileCache::Read(std::string_view section, std::string_view key,
                               const std::filesystem::path& file)
{
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (section.empty() || key.empty())
    {
        return {}; // no lookup at all
    }

    const std::lock_guard lock(m_mutex);
    ++m_counters.calls;
    const std::optional<FileStamp> stamp = m_access.Stat(file);
    if (!stamp)
    {
        Forget(file);
        return {};
    }
    Entry* entry = FindEntry(file);
    if (entry == nullptr || entry->stamp != *stamp || entry->racy)
    {
        entry = Refresh(file, entry);
        if (entry == nullptr)
        {
            return {};
        }
    }
    entry->lastUse = ++m_useClock;
    if (section != entry->lastSection)
    {
        entry->lastSectionNumber = entry->index->FindSection(section);
        entry->lastSection.assign(section);
    }
    return std::string(entry->index->FindInSection(entry->lastSectionNumber, key));
}

ProfileCache::Counters ProfileCache::GetCounters() const
{
    const std::lock_guard lock(m_mutex);
    return m_counters;
}

std::size_t ProfileCache::FileCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}

bool ProfileCache::IsRacy(const std::filesystem::path& file) const
{
    const std::lock_guard lock(m_mutex);
    for (const Entry& entry : m_entries)
    {
        if (entry.file.native() == file.native())
        {
            return entry.racy;
        }
    }
    return false;
}

} // namespace vantorcl::profile
