#pragma once

// Inside the program file lookup: the kept listings of the directories looked in, proved
// current by the directory's own stamp, and the file system and clock they are proved
// against (a seam for the tests).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/change_watch.h"
#include "data/kept_copies.h"
#include "data/program_file_lookup.h"
#include "data/regular_file.h"

namespace vantorcl::file_names
{

// Where the cache gets what it knows of files and directories, and the time (CopyClock).
// SystemDirectoryAccess() is the real one. None of these throws except std::bad_alloc.
class DirectoryAccess : public CopyClock
{
public:
    // Whether `file` is a regular file, symbolic links followed.
    virtual bool IsRegularFile(const std::filesystem::path& file) = 0;

    // The stamp of the directory `dir` (symbolic links followed): any change of the names in
    // it changes its modification and change times, a directory put in its place its inode.
    // Nothing when it is missing or not a directory.
    virtual std::optional<FileStamp> StatDirectory(const std::filesystem::path& dir) = 0;

    // Every name in `dir`, "." and ".." left out, as bytes; false when it cannot be listed.
    virtual bool ListNames(const std::filesystem::path& dir, std::vector<std::string>& names) = 0;
};

// The operating system's directories (POSIX) and this machine's monotonic clock. Thread-safe.
DirectoryAccess& SystemDirectoryAccess();

// The sorted names of the last few directories listed, keyed by path as given, proved
// current by the freshness rule of the data files (freshness.h): a change watch on the
// directory, put before it was listed, where one is had, and the directory's stamp. Every
// call is an operation of its own, or part of the one alive (read_phase.h).
class FileNameCache final
{
public:
    static constexpr std::size_t kDefaultCapacity = 4;

    // On `watch` besides, where it is not null.
    explicit FileNameCache(DirectoryAccess& access, ChangeWatch* watch = nullptr,
                           std::size_t capacity = kDefaultCapacity);

    // FindProgramFiles (program_file_lookup.h) through this cache, on every system.
    std::vector<FoundFile> Find(const std::filesystem::path& dir,
                                const std::vector<std::string_view>& names);

    // ExamineProgramFile through this cache, on every system.
    FileNameCandidates Examine(const std::filesystem::path& dir, std::string_view name);

private:
    using Names = std::vector<std::string>; // in byte order

    // How a copy is taken, for m_copies.
    friend class KeptCopies<Names>;
    static constexpr auto kWatch = &ChangeWatch::WatchDirectory;
    std::optional<FileStamp> Stat(const std::filesystem::path& dir)
    {
        return m_access.StatDirectory(dir);
    }
    std::optional<TakenCopy<Names>> Take(const std::filesystem::path& dir, const Names* kept,
                                         const std::optional<FileStamp>& statted);

    // The names of `dir` as it is now, listed anew unless the kept ones are proved current;
    // nothing when it cannot be examined or listed. Called with the lock held.
    const Names* NamesOf(const std::filesystem::path& dir);

    DirectoryAccess& m_access;
    KeptCopies<Names> m_copies;
};

// The cache the program's reads go through: the process's own on the real directories, or
// the one of the ScopedDirectoryAccess alive.
FileNameCache& SystemFileNameCache();

// While it lives, the program's file name lookups go through a cache of its own on the
// DirectoryAccess it is given (and a ChangeWatch*, where not null), so that a test can tell
// what a whole load asks of the directory.
using ScopedDirectoryAccess = ScopedCache<FileNameCache>;

} // namespace vantorcl::file_names
