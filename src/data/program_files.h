#pragma once

#include <filesystem>
#include <string_view>

namespace vantorcl
{

// The three files the viewer reads, all in the program directory (the executable's own).
inline constexpr std::string_view kListFileName = "romdb.dat";
inline constexpr std::string_view kInfoFileName = "rominfo.dat";
inline constexpr std::string_view kSettingsFileName = "vantorcl.ini";

std::filesystem::path ListFilePath(const std::filesystem::path& programDir);
std::filesystem::path InfoFilePath(const std::filesystem::path& programDir);
std::filesystem::path SettingsFilePath(const std::filesystem::path& programDir);

} // namespace vantorcl
