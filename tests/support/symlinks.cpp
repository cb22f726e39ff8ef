/*
 * Finds out by trying: it makes one link in a temporary directory.
 */
#include "tests/support/symlinks.h"

#include <filesystem>
#include <system_error>

#include "tests/support/temp_dir.h"

namespace vantorcl::testing
{

bool CanMakeSymlinks()
{
    // Tried once, on the first call; later calls reuse the answer.
    static const bool can = []
    {
        const TempDir dir;
        std::error_code error;
        std::filesystem::create_symlink(dir.Write("target", "x"), dir.Path() / "link", error);
        return !error;
    }();
    return can;
}

} // namespace vantorcl::testing
