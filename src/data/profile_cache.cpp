#include "data/profile_cache.h"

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

class SystemAccess final : public FileAccess
{
public:
    std::optional<FileStamp> Stat(const std::filesystem::path& file) override
    {
        return StampOf(file);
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
    if (!m_access.Read(file, bytes, taken.stamp))
    {
        return std::nullopt;
    }
    // Compared as text, so that a UTF-16 file needs no bytes kept besides its index: the
    // same text makes the same index.
    const std::size_t start = MakeFileText(bytes);
    if (kept != nullptr && kept->start == start && kept->index->Text() == bytes)
    {
        return taken;
    }
    Copy& copy = taken.copy.emplace();
    copy.start = start;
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
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (section.empty() || key.empty())
    {
        return {}; // no lookup at all
    }

    const ReadPhase phase = CurrentReadPhase();
    const auto lock = m_copies.Lock();
    Copy* copy = m_copies.Current(file, phase, *this);
    if (copy == nullptr)
    {
        return {};
    }
    if (section != copy->lastSection)
    {
        // The name first: when it cannot be kept (assign then changes nothing), the copy
        // still holds a name and a number that belong together.
        const std::uint32_t number = copy->index->FindSection(section);
        copy->lastSection.assign(section);
        copy->lastSectionNumber = number;
    }
    return std::string(copy->index->FindInSection(copy->lastSectionNumber, key));
}

ProfileCache& ProcessCache()
{
    return ScopedProfileAccess::Current(SystemFileAccess);
}

} // namespace vantorcl::profile
