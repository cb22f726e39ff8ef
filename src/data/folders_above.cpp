#include "data/folders_above.h"

#include <algorithm>

namespace vantorcl
{

std::vector<std::filesystem::path> FoldersAbove(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> folders;
    for (std::filesystem::path above = dir; above.has_relative_path();)
    {
        above = above.parent_path();
        folders.push_back(above);
    }
    std::reverse(folders.begin(), folders.end());
    return folders;
}

} // namespace vantorcl
