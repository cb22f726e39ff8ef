#pragma once

#include <filesystem>
#include <vector>

namespace vantorcl
{

// The folders above `dir`, from the root down ("/a/b": "/", "/a"); none for a root. A watch
// is put on each, top first, so that none of them can be replaced unseen once the one below
// it is watched.
std::vector<std::filesystem::path> FoldersAbove(const std::filesystem::path& dir);

} // namespace vantorcl
