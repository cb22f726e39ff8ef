#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantorcl
{

// The longest value a read gives back; a longer one is cut to this many bytes.
inline constexpr std::size_t kMaxProfileValueLength = 799;

// Returns the value stored under `key` in `[section]` of the profile-format file `file`, or
// the empty text when the file, the section or the key is missing. Never throws, never
// writes, creates or locks a file. Texts are bytes. Every call sees the file as it is now.
//
// (The full parsing rules are stated where the reader is implemented.)
std::string ReadProfileValue(std::string_view section, std::string_view key,
                             const std::filesystem::path& file);

} // namespace vantorcl
