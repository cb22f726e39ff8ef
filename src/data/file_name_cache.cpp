#include "data/file_name_cache.h"

#include <algorithm>
#include <atomic>

#include "data/ascii_case.h"
#include "data/read_phase.h"

#if defined(__unix__) || defined(__APPLE__)
#define VANTORCL_FILE_NAMES_POSIX 1
#include <dirent.h>
#else
#include <system_error>
#endif

namespace vantorcl::file_names
{

namespace
{

// Elsewhere than POSIX the program lists no directory (the system ignores letter case
// itself); the standard library's view serves the cache's own tests there. It has no stamp
// to prove a listing by, so every listing there counts as racy.
class SystemAccess final : public DirectoryAccess
{
public:
    bool IsRegularFile(const std::filesystem::path& file) override
    {
#if VANTORCL_FILE_NAMES_POSIX
        return StampOf(file).has_value(); // as the reader opens it
#else
        std::error_code error;
        return std::filesystem::is_regular_file(file, error) && !error;
#endif
    }

    std::optional<FileStamp> StatDirectory(const std::filesystem::path& dir) override
    {
#if VANTORCL_FILE_NAMES_POSIX
        return DirectoryStampOf(dir);
#else
        std::error_code error;
        if (!std::filesystem::is_directory(dir, error) || error)
        {
            return std::nullopt;
        }
        FileStamp stamp;
        stamp.mtimeNs = NowNs();
        return stamp;
#endif
    }

    bool ListNames(const std::filesystem::path& dir, std::vector<std::string>& names) override
    {
#if VANTORCL_FILE_NAMES_POSIX
        DIR* stream = ::opendir(dir.c_str());
        if (stream == nullptr)
        {
            return false;
        }
        try
        {
            while (const dirent* entry = ::readdir(stream))
            {
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..")
                {
                    names.emplace_back(name);
                }
            }
        }
        catch (...)
        {
            ::closedir(stream);
            throw;
        }
        ::closedir(stream);
        return true;
#else
        std::error_code error;
        std::filesystem::directory_iterator it(dir, error);
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        {
            try
            {
                names.push_back(it->path().filename().string());
            }
            catch (const std::system_error&)
            {
                // a name the code page cannot hold answers to none of ours
            }
        }
        return !error;
#endif
    }

    std::int64_t NowNs() override
    {
        return MonotonicNowNs();
    }
    std::int64_t TimestampTickNs() override
    {
        return FileClockTickNs();
    }
};

std::atomic<FileNameCache*> g_scopedCache{nullptr};

} // namespace

DirectoryAccess& SystemDirectoryAccess()
{
    static SystemAccess access;
    return access;
}

FileNameCache::FileNameCache(DirectoryAccess& access, ChangeWatch* watch, std::size_t capacity)
    : m_access(access), m_watch(watch), m_entries(capacity)
{
}

std::vector<FoundFile> FileNameCache::Find(const std::filesystem::path& dir,
                                           const std::vector<std::string_view>& names)
{
    std::vector<FoundFile> found;
    found.reserve(names.size());
    const std::lock_guard lock(m_mutex);
    bool looked = false;
    const std::vector<std::string>* listed = nullptr;
    for (const std::string_view name : names)
    {
        FoundFile& file = found.emplace_back();
        file.path = dir / name;
        if (m_access.IsRegularFile(file.path))
        {
            file.match = FileNameMatch::Exact;
            continue;
        }
        if (!looked)
        {
            listed = Names(dir);
            looked = true;
        }
        if (listed == nullptr)
        {
            continue;
        }
        // In byte order, so the first regular file is the one every read chooses.
        for (const std::string& candidate : *listed)
        {
            if (candidate != name && EqualIgnoringAsciiCase(candidate, name) &&
                m_access.IsRegularFile(dir / candidate))
            {
                file.path = dir / candidate;
                file.match = FileNameMatch::LetterCase;
                break;
            }
        }
    }
    return found;
}

FileNameCandidates FileNameCache::Examine(const std::filesystem::path& dir, std::string_view name)
{
    FileNameCandidates result;
    result.chosen.path = dir / name;
    const std::lock_guard lock(m_mutex);
    // The exact name is tried on its own, as Find does, so both choose alike.
    const bool exact = m_access.IsRegularFile(result.chosen.path);
    if (const std::vector<std::string>* listed = Names(dir))
    {
        for (const std::string& candidate : *listed)
        {
            if (EqualIgnoringAsciiCase(candidate, name) && m_access.IsRegularFile(dir / candidate))
            {
                result.names.push_back(candidate);
            }
        }
    }
    // A file of the exact name that no listing shows: the directory may be searched but not
    // listed. (Where the file system ignores case itself, the exact name opens a listed file
    // of another spelling, which is the one candidate.)
    if (exact && result.names.empty())
    {
        result.names.emplace_back(name);
    }
    if (exact)
    {
        result.chosen.match = FileNameMatch::Exact;
    }
    else if (!result.names.empty())
    {
        result.chosen.path = dir / result.names.front();
        result.chosen.match = FileNameMatch::LetterCase;
    }
    return result;
}

const std::vector<std::string>* FileNameCache::Names(const std::filesystem::path& dir)
{
    const ReadPhase phase = CurrentReadPhase();
    Entry* entry = m_entries.Use(dir);
    const Freshness::Need need =
        entry != nullptr ? entry->freshness.NeedIn(phase) : Freshness::Need::Stamp;
    if (need == Freshness::Need::Nothing)
    {
        return &entry->names;
    }
    // A listing gives no stamp: the directory's, taken before it is listed, stands for it.
    const std::int64_t lookStartNs = m_access.NowNs();
    const std::optional<FileStamp> stamp = m_access.StatDirectory(dir);
    if (!stamp)
    {
        m_entries.Forget(dir);
        return nullptr;
    }
    if (need == Freshness::Need::Stamp && entry != nullptr &&
        entry->freshness.ProvedByStamp(*stamp))
    {
        entry->freshness.Proved(phase);
        return &entry->names;
    }

    ChangeWatch::Handle watch =
        m_watch != nullptr ? m_watch->WatchDirectory(dir) : ChangeWatch::Handle();
    std::vector<std::string> names;
    if (!m_access.ListNames(dir, names))
    {
        m_entries.Forget(dir);
        return nullptr;
    }
    std::sort(names.begin(), names.end());
    if (entry == nullptr)
    {
        entry = &m_entries.Add(dir, Entry{});
    }
    entry->names = std::move(names);
    entry->freshness.Renew(*stamp, lookStartNs, m_access.NowNs(), m_access.TimestampTickNs(),
                           std::move(watch), phase);
    return &entry->names;
}

FileNameCache& SystemFileNameCache()
{
    if (FileNameCache* scoped = g_scopedCache.load(std::memory_order_acquire))
    {
        return *scoped;
    }
    // Never destroyed, so a read from another static's destructor still works.
    static FileNameCache& cache = *new FileNameCache(SystemDirectoryAccess(), &SystemChangeWatch());
    return cache;
}

ScopedDirectoryAccess::ScopedDirectoryAccess(DirectoryAccess& access, ChangeWatch* watch)
    : m_cache(access, watch), m_previous(g_scopedCache.exchange(&m_cache))
{
}

ScopedDirectoryAccess::~ScopedDirectoryAccess()
{
    g_scopedCache.store(m_previous, std::memory_order_release);
}

} // namespace vantorcl::file_names
