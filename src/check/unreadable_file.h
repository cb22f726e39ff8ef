#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantorcl::check
{

// Why `file` cannot be read as a data file, in the system's words where it has them ("No
// such file or directory", "Permission denied", "Is a directory"), else "not a regular file"
// (a FIFO, a socket, a device: the viewer turns those away) or "a read failed".
std::string WhyUnreadable(const std::filesystem::path& file);

// Why `dir` cannot be a program directory (it is missing, not a directory, or cannot be
// examined), in the system's words; nothing when it is a directory.
std::optional<std::string> WhyNotADirectory(const std::filesystem::path& dir);

} // namespace vantorcl::check
