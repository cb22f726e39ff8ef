#include "data/file_name_cache.h"

#include <algorithm>
#include <utility>

#include "data/ascii_case.h"
#include "data/read_phase.h"

#if defined(__unix__)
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
};

} // namespace

DirectoryAccess& SystemDirectoryAccess()
{
    static SystemAccess access;
    return access;
}

// A copy of a directory's names: a listing, sorted, under the stamp the directory had before
// it (a listing gives none of its own).
std::optional<TakenCopy<FileNameCache::Names>>
FileNameCache::Take(const std::filesystem::path& dir, const Names* /*kept*/,
                    const std::optional<FileStamp>& statted)
{
    TakenCopy<Names> taken;
    const std::optional<FileStamp> stamp = statted ? statted : Stat(dir);
    if (!stamp || !m_access.ListNames(dir, taken.copy.emplace()))
    {
        return std::nullopt;
    }
    taken.stamp = *stamp;
    std::sort(taken.copy->begin(), taken.copy->end());
    return taken;
}

FileNameCache::FileNameCache(DirectoryAccess& access, ChangeWatch* watch, std::size_t capacity)
    : m_access(access), m_copies(access, watch, capacity)
{
}

std::vector<FoundFile> FileNameCache::Find(const std::filesystem::path& dir,
                                           const std::vector<std::string_view>& names)
{
    std::vector<FoundFile> found;
    found.reserve(names.size());
    const auto lock = m_copies.Lock();
    bool looked = false;
    const Names* listed = nullptr;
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
            listed = NamesOf(dir);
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
    const auto lock = m_copies.Lock();
    // The exact name is tried on its own, as Find does, so both choose alike.
    const bool exact = m_access.IsRegularFile(result.chosen.path);
    if (const Names* listed = NamesOf(dir))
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

const FileNameCache::Names* FileNameCache::NamesOf(const std::filesystem::path& dir)
{
    return m_copies.Current(dir, CurrentReadPhase(), *this);
}

FileNameCache& SystemFileNameCache()
{
    return ScopedDirectoryAccess::Current(SystemDirectoryAccess);
}

} // namespace vantorcl::file_names
