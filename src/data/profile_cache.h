#pragma once

// Inside the profile reader: the parsed index of each recently read file, proved current at
// the calls that need it, and the file system and clock it is proved against (a seam for the
// tests).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/change_watch.h"
#include "data/kept_copies.h"
#include "data/profile_parser.h"
#include "data/regular_file.h"

namespace vantorcl::profile
{

// Where the cache gets a file's stamp and bytes, and the time (CopyClock). SystemFileAccess()
// is the real one; a test puts its own in to steer the clock or the stamps. None of these
// throws, but Read may run out of memory (std::bad_alloc).
class FileAccess : public CopyClock
{
public:
    // The stamp of `file` (symbolic links followed), or nothing when it is missing, cannot
    // be examined or is not a regular file.
    virtual std::optional<FileStamp> Stat(const std::filesystem::path& file) = 0;

    // Reads all of `file`, read-only, into `bytes`, and sets `stamp` to the stamp of the file
    // opened, taken before its bytes were read. False when it cannot be opened or read, is
    // not a regular file, or is larger than kMaxFileSize.
    virtual bool Read(const std::filesystem::path& file, std::string& bytes, FileStamp& stamp) = 0;

    // As Read, unless `file` holds exactly `kept` (read to its end): then Same, `bytes` left
    // empty. The system's compares block by block before it reads, so that a file read again
    // to prove a kept copy is not held twice; this one reads it with Read and compares.
    enum class Reread
    {
        Same,
        Read,
        Unread, // as Read fails
    };
    virtual Reread ReadUnlessSame(const std::filesystem::path& file, std::string_view kept,
                                  std::string& bytes, FileStamp& stamp);
};

// The operating system's files and monotonic clock. Thread-safe.
FileAccess& SystemFileAccess();

// The index of each of the last few files read, keyed by path as given, proved current by the
// freshness rule (freshness.h) at the reads that need it: a watched file asks its watch once
// per row and is stat-ed once per operation; a file without a watch is stat-ed once per row.
// A look that does not prove the index reads the bytes again and compares them with those the
// index was parsed from: unchanged (a touch, a rewrite with the same bytes, a racy index), the
// index is kept; changed, they are parsed. So a file is read again for a window's length
// after each change it shows, and then no more, however many calls come.
//
// With a ChangeWatch, a file is watched before its bytes are read: the kernel queues a change
// inside the writer's own call, so a look that finds none queued comes after no change. A
// file that cannot be watched (not local, the kernel's limits, a queue that overflowed) is
// proved by its stamp alone. Thread-safe: one mutex.
class ProfileCache final
{
public:
    static constexpr std::size_t kDefaultCapacity = 8;

    // On `watch` besides, where it is not null.
    explicit ProfileCache(FileAccess& access, ChangeWatch* watch = nullptr,
                          std::size_t capacity = kDefaultCapacity);

    // ReadProfileValue through this cache (see profile_reader.h), except that it may throw
    // std::bad_alloc.
    std::string Read(std::string_view section, std::string_view key,
                     const std::filesystem::path& file);

    // ReadProfileValues through this cache, except that it may throw std::bad_alloc (then
    // some of `values` may be set).
    void Read(std::string_view section, std::span<const std::string_view> keys,
              const std::filesystem::path& file, std::span<std::string> values);

private:
    // What is kept of a file: its index, and where its text starts its lines.
    struct Copy
    {
        std::unique_ptr<const ProfileIndex> index;
        std::size_t start = 0;
        bool textIsBytes = true; // not made from UTF-16
    };

    // How a copy is taken, for m_copies.
    friend class KeptCopies<Copy>;
    static constexpr auto kWatch = &ChangeWatch::WatchFile;
    std::optional<FileStamp> Stat(const std::filesystem::path& file) { return m_access.Stat(file); }
    std::optional<TakenCopy<Copy>> Take(const std::filesystem::path& file, const Copy* kept,
                                        const std::optional<FileStamp>& statted);

    FileAccess& m_access;
    KeptCopies<Copy> m_copies;
};

// The cache every ReadProfileValue call goes through: the process's own on the real files,
// or the one of the ScopedProfileAccess alive.
ProfileCache& ProcessCache();

// While it lives, every ReadProfileValue call of the process goes through a cache of its own
// on the FileAccess it is given (and a ChangeWatch*, where not null), so that a benchmark or a
// test can steer the clock or the stamps under a whole load.
using ScopedProfileAccess = ScopedCache<ProfileCache>;

} // namespace vantorcl::profile
