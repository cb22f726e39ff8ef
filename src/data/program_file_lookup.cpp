/*
 * Turns names into paths in the program directory: Windows builds test each joined path directly,
 * other builds ask the file name cache. The single-name lookup goes through the list version on
 * both, so one rule serves all callers.
 */
#include "data/program_file_lookup.h"

#include "data/file_name_cache.h"

namespace vantorcl
{

#if defined(_WIN32)

// The system ignores letter case itself: the name is opened as it is.
std::vector<FoundFile> FindProgramFiles(const std::filesystem::path& programDir,
                                        const std::vector<std::string_view>& names)
{
    std::vector<FoundFile> found;
    found.reserve(names.size());
    for (const std::string_view name : names)
    {
        // A new entry starts as Missing, so a name that fails the test below still yields its
        // joined path, at its own index.
        FoundFile& file = found.emplace_back();
        file.path = programDir / name;
        if (file_names::SystemDirectoryAccess().IsRegularFile(file.path))
        {
            file.match = FileNameMatch::Exact;
        }
    }
    return found;
}

FileNameCandidates ExamineProgramFile(const std::filesystem::path& programDir,
                                      std::string_view name)
{
    FileNameCandidates result;
    result.chosen = FindProgramFile(programDir, name);
    // Only Exact or Missing can come back here, so `names` holds one name at most and Ambiguous()
    // stays false.
    if (result.chosen.match == FileNameMatch::Exact)
    {
        result.names.emplace_back(name);
    }
    return result;
}

#else

std::vector<FoundFile> FindProgramFiles(const std::filesystem::path& programDir,
                                        const std::vector<std::string_view>& names)
{
    return file_names::SystemFileNameCache().Find(programDir, names);
}

FileNameCandidates ExamineProgramFile(const std::filesystem::path& programDir,
                                      std::string_view name)
{
    return file_names::SystemFileNameCache().Examine(programDir, name);
}

#endif

FoundFile FindProgramFile(const std::filesystem::path& programDir, std::string_view name)
{
    // One name gives one entry, so front() exists; the result is moved out before the temporary
    // vector dies.
    return std::move(FindProgramFiles(programDir, {name}).front());
}

} // namespace vantorcl
