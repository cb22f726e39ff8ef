#pragma once

#include <filesystem>
#include <string_view>

namespace vantorcl::testing
{

// A fresh directory under the system's temporary folder, its name starting with `prefix`,
// removed with everything in it when the object goes. Tests use it as a program directory,
// the benchmarks for theirs.
class TempDir final
{
public:
    explicit TempDir(std::string_view prefix = "vantorcl-test");
    ~TempDir();

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes `bytes` to the file `name` in the directory, exactly (binary), replacing it.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

// Writes `bytes` to `file`, exactly (binary), replacing its contents in place (same inode, new
// modification time). Throws std::runtime_error when that fails.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace vantorcl::testing
