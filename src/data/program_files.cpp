#include "data/program_files.h"

#include "data/program_file_lookup.h"

namespace vantorcl
{

// The name is appended to the program directory as one path element, which is what
// "directory + backslash + name" meant on the original platform.
std::filesystem::path ListFilePath(const std::filesystem::path& programDir)
{
    return FindProgramFile(programDir, kListFileName).path;
}

std::filesystem::path InfoFilePath(const std::filesystem::path& programDir)
{
    return FindProgramFile(programDir, kInfoFileName).path;
}

std::filesystem::path SettingsFilePath(const std::filesystem::path& programDir)
{
    return FindProgramFile(programDir, kSettingsFileName).path;
}

ListFilePaths FindListFiles(const std::filesystem::path& programDir)
{
    std::vector<FoundFile> found = FindProgramFiles(programDir, {kListFileName, kInfoFileName});
    return {std::move(found[0].path), std::move(found[1].path)};
}

} // namespace vantorcl
