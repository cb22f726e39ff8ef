#include "data/profile_cache.h"

#include <algorithm>
#include <utility>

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

// Same when the open `file` holds exactly `kept` to its end, Read when it holds other bytes.
FileAccess::Reread Compare(RegularFile& file, std::string_view kept)
{
    char chunk[16384];
    std::size_t got = 0;
    for (;;)
    {
        const std::ptrdiff_t n = file.Read(chunk, sizeof chunk);
        if (n < 0)
        {
            return FileAccess::Reread::Unread;
        }
        if (n == 0)
        {
            return got == kept.size() ? FileAccess::Reread::Same : FileAccess::Reread::Read;
        }
        const std::string_view read(chunk, static_cast<std::size_t>(n));
        if (kept.substr(got, read.size()) != read)
        {
            return FileAccess::Reread::Read;
        }
        got += read.size();
    }
}

class SystemAccess final : public FileAccess
{
public:
    std::optional<FileStamp> Stat(const std::filesystem::path& file) override
    {
        return StampOf(file);
    }

    Reread ReadUnlessSame(const std::filesystem::path& file, std::string_view kept,
                          std::string& bytes, FileStamp& stamp) override
    {
        std::optional<RegularFile> open = RegularFile::Open(file);
        if (!open)
        {
            return Reread::Unread;
        }
        if (open->Stamp().size == kept.size())
        {
            switch (Compare(*open, kept))
            {
            case Reread::Same:
                stamp = open->Stamp();
                return Reread::Same;
            case Reread::Unread:
                return Reread::Unread;
            case Reread::Read:
                break;
            }
        }
        return Read(file, bytes, stamp) ? Reread::Read : Reread::Unread;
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
};

} // namespace

FileAccess::Reread FileAccess::ReadUnlessSame(const std::filesystem::path& file,
                                              std::string_view kept, std::string& bytes,
                                              FileStamp& stamp)
{
    if (!Read(file, bytes, stamp))
    {
        return Reread::Unread;
    }
    if (bytes != kept)
    {
        return Reread::Read;
    }
    bytes.clear();
    return Reread::Same;
}

FileAccess& SystemFileAccess()
{
    static SystemAccess access;
    return access;
}

// A copy of a profile file: its bytes, read whole, made text and parsed, unless they are the
// text the kept index was parsed from.
std::optional<TakenCopy<ProfileCache::Copy>>
ProfileCache::Take(const std::filesystem::path& file, const Copy* kept,
                   const std::optional<FileStamp>& /*statted*/)
{
    TakenCopy<Copy> taken;
    std::string bytes;
    if (kept != nullptr && kept->textIsBytes)
    {
        switch (m_access.ReadUnlessSame(file, kept->index->Text(), bytes, taken.stamp))
        {
        case FileAccess::Reread::Same:
            return taken;
        case FileAccess::Reread::Unread:
            return std::nullopt;
        case FileAccess::Reread::Read:
            break;
        }
    }
    else if (!m_access.Read(file, bytes, taken.stamp))
    {
        return std::nullopt;
    }
    const bool textIsBytes = DetectEncoding(bytes) != Encoding::kUtf16Le;
    // Compared as text, so that a UTF-16 file needs no bytes kept besides its index: the
    // same text makes the same index.
    const std::size_t start = MakeFileText(bytes);
    if (kept != nullptr && kept->start == start && kept->textIsBytes == textIsBytes &&
        kept->index->Text() == bytes)
    {
        return taken;
    }
    Copy& copy = taken.copy.emplace();
    copy.start = start;
    copy.textIsBytes = textIsBytes;
    copy.index = std::make_unique<const ProfileIndex>(std::move(bytes), start);
    return taken;
}

ProfileCache::ProfileCache(FileAccess& access, ChangeWatch* watch, std::size_t capacity)
    : m_access(access), m_copies(access, watch, capacity)
{
}

std::string ProfileCache::Read(std::string_view section, std::string_view key,
                               const std::filesystem::path& file)
{
    std::string value;
    Read(section, std::span(&key, 1), file, std::span(&value, 1));
    return value;
}

void ProfileCache::Read(std::string_view section, std::span<const std::string_view> keys,
                        const std::filesystem::path& file, std::span<std::string> values)
{
    section = TrimBlanks(section);
    std::fill(values.begin(), values.end(), std::string());
    const auto named = [](std::string_view key) { return !TrimBlanks(key).empty(); };
    if (section.empty() || std::none_of(keys.begin(), keys.end(), named))
    {
        return; // no lookup at all
    }

    const ReadPhase phase = CurrentReadPhase();
    const auto lock = m_copies.Lock();
    const Copy* copy = m_copies.Current(file, phase, *this);
    if (copy == nullptr)
    {
        return;
    }
    const std::uint32_t number = copy->index->FindSection(section);
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
    {
        if (named(keys[i]))
        {
            values[i].assign(copy->index->FindInSection(number, keys[i]));
        }
    }
}

ProfileCache& ProcessCache()
{
    return ScopedProfileAccess::Current(SystemFileAccess);
}

} // namespace vantorcl::profile
