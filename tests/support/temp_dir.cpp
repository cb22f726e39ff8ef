#include "tests/support/temp_dir.h"

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "data/change_watch.h"

namespace vantorcl::testing
{

TempDir::TempDir(std::string_view prefix)
{
    // Shared by all objects in the process, so their names differ even if the random numbers
    // repeat.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        auto candidate = base / (std::string(prefix) + "-" + std::to_string(random()) + "-" +
                                 std::to_string(counter++));
        std::error_code error;
        // Returns false for a directory that already exists, so only one made here is taken, and
        // later removed.
        if (std::filesystem::create_directory(candidate, error))
        {
            m_path = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

TempDir::~TempDir()
{
#ifdef _WIN32
    // A folder under a change notification cannot be removed on Windows while the
    // notification is open, and the process's caches keep theirs beyond the test: the system
    // watch lets go of every notification first (its watches count changed, and the caches
    // read their files again). A test's own ChangeWatch goes before its folder does.
    SystemChangeWatch().UseKernel(SystemWatchKernel());
#endif
    std::error_code error;
    // Tests may leave read-only entries behind; make them writable so they can go.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(m_path, error);
}

std::filesystem::path TempDir::Write(std::string_view name, std::string_view bytes) const
{
    auto file = m_path / name;
    WriteFile(file, bytes);
    return file;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close(); // so that a failure to write the last bytes shows too
    // A stream's failure state lasts, so this one test covers opening, writing and closing.
    if (!out)
    {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace vantorcl::testing
