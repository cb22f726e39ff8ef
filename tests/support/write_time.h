#pragma once

// A file's last write time, kept exactly as the file system holds it (to the nanosecond on
// POSIX systems, to the 100 ns tick on Windows, where std::filesystem keeps whole seconds
// only), so that a test can put it back after an edit as tools that keep times do.

#include <cstdint>
#include <filesystem>

namespace vantorcl::testing
{

class SavedWriteTime final
{
public:
    explicit SavedWriteTime(const std::filesystem::path& file);

    // Sets the write time of the file back to the saved one.
    void PutBack() const;

    bool operator==(const SavedWriteTime&) const = default;

private:
    std::filesystem::path m_file;
    std::int64_t m_time = 0; // nanoseconds since 1970 (POSIX) or 100 ns ticks since 1601
};

} // namespace vantorcl::testing
