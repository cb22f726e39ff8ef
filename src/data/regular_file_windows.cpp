// The Windows half of regular_file.h: handles opened for sharing, stamps from the handle.

#include "data/regular_file.h"

#include <algorithm>
#include <cstring>
#include <limits>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vantorcl
{

namespace
{

// FILETIME counts 100 ns ticks since 1601.
constexpr std::int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;

std::int64_t NsSince1970(const LARGE_INTEGER& ticks)
{
    if (ticks.QuadPart == 0)
    {
        return 0; // not kept by this file system
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 100;
    return std::clamp<std::int64_t>(ticks.QuadPart - kTicksFrom1601To1970, -kLimit, kLimit) * 100;
}

// The stamp of the open handle `file`; false unless it is a regular file on a disk.
bool StampFromHandle(HANDLE file, FileStamp& stamp)
{
    if (::GetFileType(file) != FILE_TYPE_DISK)
    {
        return false; // a pipe or a character device
    }
    FILE_BASIC_INFO basic;
    FILE_STANDARD_INFO standard;
    if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        !::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ||
        standard.Directory || standard.EndOfFile.QuadPart < 0)
    {
        return false;
    }
    stamp = FileStamp{};
    stamp.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
    // The change time moves with every write and every change of the file's times, so a
    // tool that puts the write time back still changes the stamp.
    stamp.mtimeNs = NsSince1970(basic.LastWriteTime);
    stamp.ctimeNs = NsSince1970(basic.ChangeTime);
    // The 128-bit identity where the system has it (ReFS needs all of it), else the 64-bit
    // file index: a file renamed over this one is another file. Each asks the volume for its
    // serial number, so only one of them is asked.
    FILE_ID_INFO id;
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id))
    {
        static_assert(sizeof id.FileId.Identifier == 2 * sizeof stamp.inode);
        stamp.device = id.VolumeSerialNumber;
        std::memcpy(&stamp.inode, id.FileId.Identifier, sizeof stamp.inode);
        std::memcpy(&stamp.inodeHigh, id.FileId.Identifier + sizeof stamp.inode,
                    sizeof stamp.inodeHigh);
    }
    else if (::GetFileInformationByHandle(file, &info))
    {
        stamp.device = info.dwVolumeSerialNumber;
        stamp.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    }
    else
    {
        return false;
    }
    return true;
}

// Opens `file` for `access`, letting others read, write, rename and delete it meanwhile.
HANDLE OpenHandle(const std::filesystem::path& file, DWORD access)
{
    return ::CreateFileW(file.c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

RegularFile::Handle RegularFile::Closed()
{
    return INVALID_HANDLE_VALUE;
}

std::optional<FileStamp> StampOf(const std::filesystem::path& file)
{
    // Asking for the attributes alone is never refused by another program's sharing mode.
    const HANDLE handle = OpenHandle(file, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE)
    {
        return std::nullopt;
    }
    FileStamp stamp;
    const bool regular = StampFromHandle(handle, stamp);
    ::CloseHandle(handle);
    return regular ? std::optional<FileStamp>(stamp) : std::nullopt;
}

std::int64_t FileClockTickNs()
{
    return 16'000'000; // the system time that stamps files ticks every 15.6 ms
}

std::optional<RegularFile> RegularFile::Open(const std::filesystem::path& file)
{
    const HANDLE handle = OpenHandle(file, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE)
    {
        return std::nullopt;
    }
    FileStamp stamp;
    if (!StampFromHandle(handle, stamp))
    {
        ::CloseHandle(handle);
        return std::nullopt;
    }
    return RegularFile(handle, stamp);
}

std::ptrdiff_t RegularFile::Read(char* buffer, std::size_t size)
{
    if (m_handle == Closed())
    {
        return -1;
    }
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
    if (!::ReadFile(m_handle, buffer, wanted, &got, nullptr))
    {
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

void RegularFile::Close()
{
    if (m_handle != Closed())
    {
        ::CloseHandle(m_handle);
        m_handle = Closed();
    }
}

} // namespace vantorcl
