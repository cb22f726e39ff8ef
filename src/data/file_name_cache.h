#pragma once

// Inside the program file lookup: the kept listings of the directories looked in, proved
// current by the directory's own stamp, and the file system and clock they are proved
// against (a seam for the tests).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/change_watch.h"
#include "data/program_file_lookup.h"
#include "data/recent_entries.h"
#include "data/regular_file.h"

namespace vantorcl::file_names
{

// Where the cache gets what it knows of files and directories, and the time.
// SystemDirectoryAccess() is the real one. None of these throws except std::bad_alloc.
class DirectoryAccess
{
public:
    virtual ~DirectoryAccess() = default;

    // Whether `file` is a regular file, symbolic links followed.
    virtual bool IsRegularFile(const std::filesystem::path& file) = 0;

    // The stamp of the directory `dir` (symbolic links followed): any change of the names in
    // it changes its modification and change times, a directory put in its place its inode.
    // Nothing when it is missing or not a directory.
    virtual std::optional<FileStamp> StatDirectory(const std::filesystem::path& dir) = 0;

    // Every name in `dir`, "." and ".." left out, as bytes; false when it cannot be listed.
    virtual bool ListNames(const std::filesystem::path& dir, std::vector<std::string>& names) = 0;

    // The monotonic clock and the timestamp tick, as the profile reader's FileAccess has them.
    virtual std::int64_t NowNs() = 0;
    virtual std::int64_t TimestampTickNs() = 0;
};

// The operating system's directories (POSIX) and the profile reader's clock. Thread-safe.
DirectoryAccess& SystemDirectoryAccess();

// The sorted names of the last few directories listed, keyed by path as given. A listing is
// proved current by a change watch on the directory, put before it was listed, where one is
// had; else by the directory's stamp, not trusted until it has been seen for the profile
// reader's racy window.
class FileNameCache final
{
public:
    static constexpr std::size_t kDefaultCapacity = 4;

    // What the cache has done, for tests and the benchmark.
    struct Counters
    {
        std::uint64_t lookups = 0;  // looks at a directory because a name was missing
        std::uint64_t listings = 0; // directories listed
    };

    explicit FileNameCache(DirectoryAccess& access, std::size_t capacity = kDefaultCapacity);
    // On `watch` besides, where it is not null.
    FileNameCache(DirectoryAccess& access, ChangeWatch* watch,
                  std::size_t capacity = kDefaultCapacity);

    FileNameCache(const FileNameCache&) = delete;
    FileNameCache& operator=(const FileNameCache&) = delete;

    // FindProgramFiles (program_file_lookup.h) through this cache, on every system.
    std::vector<FoundFile> Find(const std::filesystem::path& dir,
                                const std::vector<std::string_view>& names);

    // ExamineProgramFile through this cache, on every system.
    FileNameCandidates Examine(const std::filesystem::path& dir, std::string_view name);

    Counters GetCounters() const;

private:
    struct Entry
    {
        FileStamp stamp;
        // When `stamp` was first seen, on the monotonic clock (after the listing that saw it).
        std::int64_t stampSeenNs = 0;
        std::vector<std::string> names; // in byte order
        bool racy = false;
        // The watch put before the listing; when it watches, `racy` is false.
        ChangeWatch::Handle watch;
    };

    // The names of `dir` as it is now, listed anew unless the kept ones are proved current;
    // nothing when it cannot be examined or listed. Called with the mutex held.
    const std::vector<std::string>* Names(const std::filesystem::path& dir);

    DirectoryAccess& m_access;
    ChangeWatch* m_watch;
    mutable std::mutex m_mutex;
    RecentEntries<Entry> m_entries;
    Counters m_counters;
};

// The cache the program's reads go through.
FileNameCache& SystemFileNameCache();

} // namespace vantorcl::file_names
