#include "data/profile_cache.h"

#include <atomic>

namespace vantorcl::profile
{

namespace
{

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

    std::int64_t NowNs() override { return MonotonicNowNs(); }

    std::int64_t TimestampTickNs() override { return FileClockTickNs(); }
};

std::atomic<ProfileCache*> g_scopedCache{nullptr};

} // namespace

FileAccess& SystemFileAccess()
{
    static SystemAccess access;
    return access;
}

ProfileCache::ProfileCache(FileAccess& access, ChangeWatch* watch, std::size_t capacity)
    : m_access(access), m_watch(watch), m_entries(capacity)
{
}

ProfileCache::Entry* ProfileCache::Refresh(const std::filesystem::path& file, Entry* entry,
                                           const ReadPhase& phase)
{
    // The time is taken before the bytes are read, and a new stamp counts as seen only once
    // the read is over: the window is then never longer on paper than it was in truth.
    const std::int64_t readStartNs = m_access.NowNs();
    // Watched before the bytes are read: a change from here on shows, one before is in them.
    ChangeWatch::Handle watch =
        m_watch != nullptr ? m_watch->WatchFile(file) : ChangeWatch::Handle();
    std::string bytes;
    FileStamp stamp;
    if (!m_access.Read(file, bytes, stamp))
    {
        m_entries.Forget(file);
        return nullptr;
    }

    if (entry != nullptr)
    {
        const bool sameBytes = entry->utf16
                                   ? entry->freshness.Racy() && entry->racyRawBytes == bytes
                                   : entry->index->Text() == bytes;
        if (sameBytes)
        {
            entry->freshness.Renew(stamp, readStartNs, m_access.NowNs(), m_access.TimestampTickNs(),
                                   std::move(watch), phase);
            if (!entry->freshness.Racy())
            {
                std::string().swap(entry->racyRawBytes);
            }
            return entry;
        }
        // The old index goes before the new one is built; its stamp stays, so an unchanged
        // stamp keeps the time it was first seen.
        Freshness kept = std::move(entry->freshness);
        m_entries.Forget(file);
        entry = &m_entries.Add(file, Entry{});
        entry->freshness = std::move(kept);
    }
    else
    {
        entry = &m_entries.Add(file, Entry{});
    }

    entry->utf16 = DetectEncoding(bytes) == Encoding::kUtf16Le;
    entry->index = IndexFileBytes(bytes);
    entry->freshness.Renew(stamp, readStartNs, m_access.NowNs(), m_access.TimestampTickNs(),
                           std::move(watch), phase);
    if (entry->utf16 && entry->freshness.Racy())
    {
        entry->racyRawBytes = std::move(bytes);
    }
    return entry;
}

ProfileCache::Entry* ProfileCache::Current(const std::filesystem::path& file,
                                           const ReadPhase& phase)
{
    Entry* entry = m_entries.Use(file);
    const Freshness::Need need =
        entry != nullptr ? entry->freshness.NeedIn(phase) : Freshness::Need::Stamp;
    if (need == Freshness::Need::Nothing)
    {
        return entry;
    }
    if (need == Freshness::Need::Stamp)
    {
        const std::optional<FileStamp> stamp = m_access.Stat(file);
        if (!stamp)
        {
            m_entries.Forget(file);
            return nullptr;
        }
        if (entry != nullptr && entry->freshness.ProvedByStamp(*stamp))
        {
            entry->freshness.Proved(phase);
            return entry;
        }
    }
    return Refresh(file, entry, phase);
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

    const ReadPhase phase = CurrentReadPhase();
    const std::lock_guard lock(m_mutex);
    Entry* entry = Current(file, phase);
    if (entry == nullptr)
    {
        return {};
    }
    if (section != entry->lastSection)
    {
        entry->lastSectionNumber = entry->index->FindSection(section);
        entry->lastSection.assign(section);
    }
    return std::string(entry->index->FindInSection(entry->lastSectionNumber, key));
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
    : m_cache(access, watch), m_previous(g_scopedCache.exchange(&m_cache))
{
}

ScopedProfileAccess::~ScopedProfileAccess()
{
    g_scopedCache.store(m_previous, std::memory_order_release);
}

} // namespace vantorcl::profile
