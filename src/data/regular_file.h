#pragma once

// How the data files are opened: read-only, never waiting, and only when they are regular
// files once symbolic links are followed. A FIFO, a socket or a device in a data file's place
// would otherwise make the first open or read wait for ever (a FIFO with no writer) or never
// reach its end (/dev/zero); to the reader such a file does not exist.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantorcl
{

// The unit of the times in a FileStamp.
inline constexpr std::int64_t kNsPerSecond = 1'000'000'000;

// What the file system says about a regular file: any change of its contents changes one of
// these, unless the change falls within one tick of the file system's timestamp clock (see
// ProfileCache). Times are nanoseconds since 1970 on the file system's own clock, which need
// not agree with this machine's. Where the system keeps no change time it is 0.
struct FileStamp
{
    // Which file: the device and inode (POSIX), or the volume serial number and the file
    // identity (Windows, where an identity of 128 bits also fills inodeHigh).
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t inodeHigh = 0;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0; // last modification, as programs may set it
    std::int64_t ctimeNs = 0; // last change of contents or metadata, set by the system alone

    bool operator==(const FileStamp&) const = default;
};

// The stamp of `file` (symbolic links followed) without opening it for reading, or nothing
// when it is missing, cannot be examined or is not a regular file.
std::optional<FileStamp> StampOf(const std::filesystem::path& file);

#ifndef _WIN32
// The stamp of the directory `dir` (symbolic links followed), as StampOf takes a file's, or
// nothing when it is missing, cannot be examined or is not a directory.
std::optional<FileStamp> DirectoryStampOf(const std::filesystem::path& dir);
#endif

// How coarse this system's file timestamps are at the finest: the tick of the clock the
// kernel stamps files from, which may lag the exact time by that much.
std::int64_t FileClockTickNs();

// One regular file open for reading. Move-only; closes the file when it goes.
class RegularFile final
{
public:
    // Opens `file` read-only (symbolic links followed) without waiting on it. Nothing when it
    // is missing, cannot be opened, or is not a regular file: a directory, a FIFO, a socket,
    // a device.
    static std::optional<RegularFile> Open(const std::filesystem::path& file);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The stamp of the open file, taken when it was opened, before any byte was read.
    const FileStamp& Stamp() const { return m_stamp; }

    // Reads up to `size` bytes into `buffer`: how many were read, 0 at the end of the file,
    // -1 when the read failed. Fewer than `size` does not mean the end.
    std::ptrdiff_t Read(char* buffer, std::size_t size);

    // Closes the file; harmless when it is closed. Read then fails.
    void Close();

private:
#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif
    static Handle Closed(); // the value of m_handle for no file

    RegularFile(Handle handle, const FileStamp& stamp) : m_handle(handle), m_stamp(stamp) {}

    Handle m_handle;
    FileStamp m_stamp;
};

} // namespace vantorcl
