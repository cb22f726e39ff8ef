#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "check/finding.h"

namespace vantorcl::check
{

// Which files the command line asks for: each named on its own, or else found in the
// program directory as the viewer finds it.
struct FileRequest
{
    // The program directory; the current one when none is given.
    std::optional<std::filesystem::path> dir;
    // By CheckedFile: a file named on the command line, used as it is.
    std::array<std::optional<std::filesystem::path>, 3> named;
};

struct FileToCheck
{
    std::filesystem::path path;
    std::string shownAs; // how the report names it
};

struct FilesToCheck
{
    std::array<FileToCheck, 3> files; // by CheckedFile
    // file-name-case and file-name-ambiguous, for the files found in the directory.
    Findings findings;

    const FileToCheck& operator[](CheckedFile file) const
    {
        return files[static_cast<std::size_t>(file)];
    }
};

// Finds the files by the viewer's own rule for names in the program directory. The report
// names a file found there by the name it was found under: alone when no directory was
// given (as a compiler run in the directory names its sources), else after the directory.
FilesToCheck FindFilesToCheck(const FileRequest& request);

// A path as the report prints it: bytes, UTF-8 where the system's paths are not bytes.
std::string PathText(const std::filesystem::path& path);

} // namespace vantorcl::check
