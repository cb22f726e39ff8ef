#include "data/profile_cache.h"

#include <atomic>
#include <chrono>

namespace vantorcl::profile
{

namespace
{

constexpr std::int64_t kFineMarginNs = 50'000'000;           // 50 ms beyond the tick
constexpr std::int64_t kWholeSecondWindowNs = 2'500'000'000; // FAT keeps 2 s steps

// Reads the open `file` to its end, however it has grown since it was opened.
bool ReadToEnd(RegularFile& file, std::string& bytes)
{
    if (file.Stamp().size > kMaxFileSize)
    {
        return false;
    }
    const auto expected = static_cast<std::size_t>(file.Stamp().size);
    bytes.resize(expected);
    std::size_t got = 0;
    while (got < expected)
    {
        const std::ptrdiff_t n = file.Read(bytes.data() + got, expected - got);
        if (n < 0)
        {
            return false;
        }
        if (n == 0)
        {
            bytes.resize(got); // cut short since it was opened
            return true;
        }
        got += static_cast<std::size_t>(n);
    }
    char chunk[16384];
    for (;;)
    {
        const std::ptrdiff_t n = file.Read(chunk, sizeof chunk);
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
        return StampOf(file);
    }

    bool Read(const std::filesystem::path& file, std::string& bytes, FileStamp& stamp) override
    {
        std::optional<RegularFile> open = RegularFile::Open(file);
        if (!open || !ReadToEnd(*open, bytes))
        {
            return false;
        }
        stamp = open->Stamp();
        return true;
    }

    std::int64_t NowNs() override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::int64_t TimestampTickNs() override { return FileClockTickNs(); }
};

std::atomic<ProfileCache*> g_scopedCache{nullptr};

} // namespace

FileAccess& SystemFileAccess()
{
    static SystemAccess access;
    return access;
}

ProfileCache::ProfileCache(FileAccess& access, std::size_t capacity)
    : ProfileCache(access, nullptr, capacity)
{
}

ProfileCache::ProfileCache(FileAccess& access, ChangeWatch* watch, std::size_t capacity)
    : m_access(access), m_watch(watch), m_entries(capacity)
{
}

std::int64_t ProfileCache::RacyWindowNs(const FileStamp& stamp, std::int64_t timestampTickNs)
{
    const bool wholeSeconds =
        stamp.mtimeNs % kNsPerSecond == 0 && stamp.ctimeNs % kNsPerSecond == 0;
    return wholeSeconds ? kWholeSecondWindowNs : kFineMarginNs + timestampTickNs;
}

bool ProfileCache::IsRacyAt(const FileStamp& stamp, std::int64_t stampSeenNs,
                            std::int64_t lookStartNs, std::int64_t timestampTickNs)
{
    // A change made after a look that began more than a window after the stamp was first
    // seen gets a later stamp, whatever the offset between the file system's clock and ours:
    // both have moved on by the same time since. Such a look that still finds the stamp
    // proves it.
    return lookStartNs - stampSeenNs <= RacyWindowNs(stamp, timestampTickNs);
}

ProfileCache::Entry* ProfileCache::Refresh(const std::filesystem::path& file, Entry* entry)
{
    // The time is taken before the bytes are read, and a new stamp counts as seen only once
    // the read is over: the window is then never longer on paper than it was in truth.
    const std::int64_t readStartNs = m_access.NowNs();
    // Watched before the bytes are read: a change from here on shows, one before is in them.
    ChangeWatch::Handle watch =
        m_watch != nullptr ? m_watch->WatchFile(file) : ChangeWatch::Handle();
    std::string bytes;
    FileStamp stamp;
    ++m_counters.reads;
    if (!m_access.Read(file, bytes, stamp))
    {
        m_entries.Forget(file);
        return nullptr;
    }
    const std::int64_t stampSeenNs =
        entry != nullptr && entry->stamp == stamp ? entry->stampSeenNs : m_access.NowNs();
    const bool racy = !watch.IsWatching() &&
                      IsRacyAt(stamp, stampSeenNs, readStartNs, m_access.TimestampTickNs());

    if (entry != nullptr)
    {
        const bool sameBytes = entry->utf16 ? entry->racy && entry->racyRawBytes == bytes
                                            : entry->index->Text() == bytes;
        if (sameBytes)
        {
            ++m_counters.reuses;
            entry->stamp = stamp;
            entry->stampSeenNs = stampSeenNs;
            entry->racy = racy;
            entry->watch = std::move(watch);
            if (!racy)
            {
                std::string().swap(entry->racyRawBytes);
            }
            return entry;
        }
        m_entries.Forget(file); // the old index goes before the new one is built
        entry = nullptr;
    }

    Entry fresh;
    fresh.stamp = stamp;
    fresh.stampSeenNs = stampSeenNs;
    fresh.racy = racy;
    fresh.watch = std::move(watch);
    fresh.utf16 = DetectEncoding(bytes) == Encoding::kUtf16Le;
    fresh.index = IndexFileBytes(bytes);
    if (fresh.utf16 && racy)
    {
        fresh.racyRawBytes = std::move(bytes);
    }
    ++m_counters.parses;
    return &m_entries.Add(file, std::move(fresh));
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
    Entry* entry = m_entries.Use(file);
    if (entry == nullptr || !entry->watch.Unchanged())
    {
        const std::optional<FileStamp> stamp = m_access.Stat(file);
        if (!stamp)
        {
            m_entries.Forget(file);
            return {};
        }
        // A watch that shows a change leaves no window run to trust the stamp by.
        if (entry == nullptr || entry->watch.IsWatching() || entry->stamp != *stamp || entry->racy)
        {
            entry = Refresh(file, entry);
            if (entry == nullptr)
            {
                return {};
            }
        }
    }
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
    return m_entries.Size();
}

bool ProfileCache::IsRacy(const std::filesystem::path& file) const
{
    const std::lock_guard lock(m_mutex);
    const Entry* entry = m_entries.Peek(file);
    return entry != nullptr && entry->racy;
}

bool ProfileCache::IsWatched(const std::filesystem::path& file) const
{
    const std::lock_guard lock(m_mutex);
    const Entry* entry = m_entries.Peek(file);
    return entry != nullptr && entry->watch.IsWatching();
}

ProfileCache& ProcessCache()
{
    if (ProfileCache* scoped = g_scopedCache.load(std::memory_order_acquire))
    {
        return *scoped;
    }
    // Never destroyed, so a read from another static's destructor still works.
    static ProfileCache& cache = *new ProfileCache(SystemFileAccess(), &SystemChangeWatch());
    return cache;
}

ScopedProfileAccess::ScopedProfileAccess(FileAccess& access, ChangeWatch* watch)
    : m_cache(access, watch)
{
    g_scopedCache.store(&m_cache, std::memory_order_release);
}

ScopedProfileAccess::~ScopedProfileAccess()
{
    g_scopedCache.store(nullptr, std::memory_order_release);
}

} // namespace vantorcl::profile
