#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "data/file_name_cache.h"
#include "data/profile_cache.h"

namespace vantorcl::testing
{

// The system's files (and clocks) as the profile reader sees them, with a count of what it
// asked: so a test or the benchmark tells how often the files were looked at without the
// reader keeping counts of its own.
class CountingFileAccess final : public profile::FileAccess
{
public:
    std::optional<FileStamp> Stat(const std::filesystem::path& file) override
    {
        ++stats;
        return profile::SystemFileAccess().Stat(file);
    }
    bool Read(const std::filesystem::path& file, std::string& bytes, FileStamp& stamp) override
    {
        ++reads;
        return profile::SystemFileAccess().Read(file, bytes, stamp);
    }

    std::uint64_t stats = 0;
    std::uint64_t reads = 0;
};

// The system's directories as the file name lookup sees them, counted alike.
class CountingDirectoryAccess final : public file_names::DirectoryAccess
{
public:
    bool IsRegularFile(const std::filesystem::path& file) override
    {
        return file_names::SystemDirectoryAccess().IsRegularFile(file);
    }
    std::optional<FileStamp> StatDirectory(const std::filesystem::path& dir) override
    {
        ++stats;
        return file_names::SystemDirectoryAccess().StatDirectory(dir);
    }
    bool ListNames(const std::filesystem::path& dir, std::vector<std::string>& names) override
    {
        ++listings;
        return file_names::SystemDirectoryAccess().ListNames(dir, names);
    }

    std::uint64_t stats = 0;
    std::uint64_t listings = 0;
};

} // namespace vantorcl::testing
