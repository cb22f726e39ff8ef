#pragma once

// Inside the profile reader: the parsed index of each recently read file, proved current on
// every call, and the file system and clock it is proved against (a seam for the tests).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "data/change_watch.h"
#include "data/profile_parser.h"
#include "data/recent_entries.h"
#include "data/regular_file.h"

namespace vantorcl::profile
{

// Where the cache gets a file's stamp and bytes, and the time. SystemFileAccess() is the real
// one; a test puts its own in to steer the clock or the stamps. None of these throws, but Read
// may run out of memory (std::bad_alloc).
class FileAccess
{
public:
    virtual ~FileAccess() = default;

    // The stamp of `file` (symbolic links followed), or nothing when it is missing, cannot
    // be examined or is not a regular file.
    virtual std::optional<FileStamp> Stat(const std::filesystem::path& file) = 0;

    // Reads all of `file`, read-only, into `bytes`, and sets `stamp` to the stamp of the file
    // opened, taken before its bytes were read. False when it cannot be opened or read, is
    // not a regular file, or is larger than kMaxFileSize.
    virtual bool Read(const std::filesystem::path& file, std::string& bytes, FileStamp& stamp) = 0;

    // Now on this machine's monotonic clock, in nanoseconds from any start. It is never set
    // and has nothing to do with the times in stamps, which come from the file system's clock.
    virtual std::int64_t NowNs() = 0;

    // How coarse file timestamps are at the finest: the tick of the clock the file system
    // stamps files from.
    virtual std::int64_t TimestampTickNs() = 0;
};

// The operating system's files and monotonic clock. Thread-safe.
FileAccess& SystemFileAccess();

// The index of each of the last few files read, keyed by path as given. A call first stats
// the file. A stamp equal to the one the index was read with proves the index current, unless
// the index is racy: its stamp has not yet been seen unchanged for longer than RacyWindowNs on
// this machine's monotonic clock, so a change within the same timestamp tick could still have
// kept it. Only how long the stamp has been seen counts, never its times against this
// machine's clock: a file system whose clock is ahead or behind (a file server, a clock set
// back) stamps later changes a tick or more later all the same. For a racy index the call
// reads the bytes again and compares them with those the index was parsed from: unchanged,
// the index is kept and, once a read that started past the window finds the same stamp, no
// longer racy; changed, they are parsed. A changed stamp reads the bytes too, and the index is
// kept when they are unchanged (a touch, a rewrite with the same bytes); the new stamp is racy
// in its turn. So a file is read again for a window's length after each change it shows, and
// then no more, however many calls come.
//
// With a ChangeWatch, a file is watched before its bytes are read, and while the watch shows
// no change the index is current without a stat and without a window: the kernel queues a
// change inside the writer's own call, so a call that finds none queued comes after no
// change. A change shown reads the bytes again (the index kept when they are the same) under
// a new watch. A file that cannot be watched (not local, the kernel's limits, a queue that
// overflowed) is proved by its stamp as above. Thread-safe: one mutex.
class ProfileCache final
{
public:
    static constexpr std::size_t kDefaultCapacity = 8;

    // What the cache has done, for tests and the benchmark.
    struct Counters
    {
        std::uint64_t calls = 0;  // lookups that reached the cache (name not empty)
        std::uint64_t reads = 0;  // times the bytes of a file were read
        std::uint64_t parses = 0; // indexes built
        std::uint64_t reuses = 0; // reads whose bytes were unchanged, index kept
    };

    explicit ProfileCache(FileAccess& access, std::size_t capacity = kDefaultCapacity);
    // On `watch` besides, where it is not null.
    ProfileCache(FileAccess& access, ChangeWatch* watch, std::size_t capacity = kDefaultCapacity);

    ProfileCache(const ProfileCache&) = delete;
    ProfileCache& operator=(const ProfileCache&) = delete;

    // ReadProfileValue through this cache (see profile_reader.h), except that it may throw
    // std::bad_alloc.
    std::string Read(std::string_view section, std::string_view key,
                     const std::filesystem::path& file);

    Counters GetCounters() const;
    // Files whose index is kept now.
    std::size_t FileCount() const;
    // Whether the index of `file` is kept and racy.
    bool IsRacy(const std::filesystem::path& file) const;
    // Whether the index of `file` is kept under a change watch.
    bool IsWatched(const std::filesystem::path& file) const;

    // How long a stamp must have been seen unchanged before it is trusted: longer than the
    // grain of the file system's timestamps, with a margin. 2.5 s when the file system keeps
    // whole seconds only (both nanosecond parts zero: FAT keeps 2 s, some network file
    // systems 1 s), else 50 ms beyond the timestamp tick.
    static std::int64_t RacyWindowNs(const FileStamp& stamp, std::int64_t timestampTickNs);

    // Whether a look at a file (or a directory) that began at `lookStartNs` and found `stamp`,
    // first seen at `stampSeenNs`, leaves it racy. Both times are on the monotonic clock.
    static bool IsRacyAt(const FileStamp& stamp, std::int64_t stampSeenNs, std::int64_t lookStartNs,
                         std::int64_t timestampTickNs);

private:
    struct Entry
    {
        FileStamp stamp;
        // When `stamp` was first seen, on the monotonic clock (taken after the read that saw
        // it, so never before the change that made it).
        std::int64_t stampSeenNs = 0;
        std::unique_ptr<const ProfileIndex> index;
        // The file's bytes when they are not the index's text (a UTF-16 file), kept only
        // while the index is racy; else empty.
        std::string racyRawBytes;
        // The watch put before the bytes were read; when it watches, `racy` is false.
        ChangeWatch::Handle watch;
        bool utf16 = false;
        bool racy = false;
        // The section the last call asked for, as given, and its number in the index: a row
        // reads four keys of one section in a row.
        std::string lastSection;
        std::uint32_t lastSectionNumber = ProfileIndex::kNoSection;
    };

    Entry* Refresh(const std::filesystem::path& file, Entry* entry);

    FileAccess& m_access;
    ChangeWatch* m_watch;
    mutable std::mutex m_mutex;
    RecentEntries<Entry> m_entries;
    Counters m_counters;
};

// The cache every ReadProfileValue call goes through: the process's own on the real files,
// or the one of the ScopedProfileAccess alive.
ProfileCache& ProcessCache();

// While it lives, every ReadProfileValue call of the process goes through a cache of its own
// on `access` (and `watch`, where not null), so that a benchmark or a test can steer the clock
// or the stamps under a whole load. Make it while no other thread reads values; one at a time.
class ScopedProfileAccess final
{
public:
    explicit ScopedProfileAccess(FileAccess& access, ChangeWatch* watch = nullptr);
    ~ScopedProfileAccess();

    ScopedProfileAccess(const ScopedProfileAccess&) = delete;
    ScopedProfileAccess& operator=(const ScopedProfileAccess&) = delete;

    const ProfileCache& Cache() const { return m_cache; }

private:
    ProfileCache m_cache;
};

} // namespace vantorcl::profile
