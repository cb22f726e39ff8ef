#pragma once

#include <filesystem>
#include <string_view>

namespace vantorcl
{

// The three files the viewer reads, all in the program directory (the executable's own).
inline constexpr std::string_view kListFileName = "romdb.dat";
inline constexpr std::string_view kInfoFileName = "rominfo.dat";
inline constexpr std::string_view kSettingsFileName = "vantorcl.ini";

// The path to read each file from, found anew at every call: the exact name, or else a file
// whose name differs from it only in letter case (see program_file_lookup.h).
std::filesystem::path ListFilePath(const std::filesystem::path& programDir);
std::filesystem::path InfoFilePath(const std::filesystem::path& programDir);
std::filesystem::path SettingsFilePath(const std::filesystem::path& programDir);

// What a full load or a search reads, both found in one look at the directory.
struct ListFilePaths
{
    std::filesystem::path list;
    std::filesystem::path info;
};
ListFilePaths FindListFiles(const std::filesystem::path& programDir);

} // namespace vantorcl
