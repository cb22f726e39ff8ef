#pragma once

#include <cstddef>
#include <filesystem>

#include "check/checked_files.h"
#include "check/finding_collector.h"
#include "check/report.h"

namespace vantorcl::check
{

struct CheckResult
{
    // False when the list file cannot be read: then nothing else is checked.
    bool listReadable = false;
    // The list's rows (its lines that are not empty), the info file's sections (first
    // headings of each name), and every finding counted, kept or not.
    ReportCounts counts;
    // The findings `selection` keeps, in file order (list, info, settings), then by line.
    Findings findings;
};

// Reads each file once and finds everything wrong with them.
// The findings of how the files were found come first for each file.
CheckResult CheckProgram(const FilesToCheck& files, const FindingSelection& selection = {});

} // namespace vantorcl::check
