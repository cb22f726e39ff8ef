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
#include <vector>

#include "data/profile_parser.h"

namespace vantorcl::profile
{

// What one stat says about a regular file: any change of its contents changes one of these,
// unless the change falls within one tick of the timestamp clock (see ProfileCache).
// Times are nanoseconds since the epoch of FileAccess::NowNs. Where the system has no
// device, inode or change time (not POSIX), they are 0.
struct FileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;

    bool operator==(const FileStamp&) const = default;
};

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

    // Now, on the clock file timestamps are taken from, in nanoseconds since its epoch.
    virtual std::int64_t NowNs() = 0;

    // How far the file systems' timestamp clock may lag behind NowNs (the kernel stamps
    // files from a coarse clock that ticks every few milliseconds).
    virtual std::int64_t ClockLagNs() = 0;
};

// The operating system's files and real-time clock. Thread-safe.
FileAccess& SystemFileAccess();

// The index of each of the last few files read, keyed by path as given. A call first stats
// the file. A stamp equal to the one the index was read with proves the index current, unless
// the index is racy: read so soon after the file last changed (its change time, or its modification
// time where there is none, not older than the time of the read by more than RacyMarginNs, or in
// the future) that a later change within the same timestamp tick could keep the stamp. For a racy
// index the call reads the bytes again and compares them with those the index was parsed from:
// unchanged, the index is kept and, once the change is older than the margin at this new read, no
// longer racy; changed, they are parsed. A changed stamp reads the bytes too, and the index is kept
// when they are unchanged (a touch, a rewrite with the same bytes). Thread-safe: one mutex.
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

    // How much older than the time of a read a change must be for the stamp to be trusted
    // afterwards: 2.5 s when the file system keeps whole seconds only (both nanosecond parts
    // zero: FAT keeps 2 s, some network file systems 1 s), else 50 ms beyond the clock lag.
    static std::int64_t RacyMarginNs(const FileStamp& stamp, std::int64_t clockLagNs);

private:
    struct Entry
    {
        std::filesystem::path file;
        FileStamp stamp;
        std::unique_ptr<const ProfileIndex> index;
        // The file's bytes when they are not the index's text (a UTF-16 file), kept only
        // while the index is racy; else empty.
        std::string racyRawBytes;
        bool utf16 = false;
        bool racy = false;
        std::uint64_t lastUse = 0;
        // The section the last call asked for, as given, and its number in the index: a row
        // reads four keys of one section in a row.
        std::string lastSection;
        std::uint32_t lastSectionNumber = ProfileIndex::kNoSection;
    };

    Entry* FindEntry(const std::filesystem::path& file);
    void Forget(const std::filesystem::path& file);
    Entry* Refresh(const std::filesystem::path& file, Entry* entry);
    bool IsRacyAt(const FileStamp& stamp, std::int64_t readStartNs) const;

    FileAccess& m_access;
    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::uint64_t m_useClock = 0;
    Counters m_counters;
};

} // namespace vantorcl::profile
