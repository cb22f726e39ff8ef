#include "data/program_files.h"

namespace vantorcl
{

// The files are named in lower case; the name is appended to the program directory as one
// path element, which is what "directory + backslash + name" meant on the original platform.
std::filesystem::path ListFilePath(const std::filesystem::path& programDir)
{
    return programDir / kListFileName;
}

std::filesystem::path InfoFilePath(const std::filesystem::path& programDir)
{
    return programDir / kInfoFileName;
}

std::filesystem::path SettingsFilePath(const std::filesystem::path& programDir)
{
    return programDir / kSettingsFileName;
}

} // namespace vantorcl
