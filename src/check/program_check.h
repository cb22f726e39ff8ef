#pragma once

#include <cstddef>
#include <filesystem>

#include "check/checked_files.h"
#include "check/finding.h"

namespace vantorcl::check
{

struct CheckResult
{
    // False when the list file cannot be read: then nothing else is checked.
    bool listReadable = false;
    std::size_t names = 0;    // the list's rows: its lines that are not empty
    std::size_t sections = 0; // the info file's sections (first headings of each name)
    Findings findings;        // in file order (list, info, settings), then by line
};

// Reads each file once and finds everything wrong with them.
// The findings of how the files were found come first for each file.
CheckResult CheckProgram(const FilesToCheck& files);

} // namespace vantorcl::check
