#pragma once

#include <filesystem>

#include "check/finding_collector.h"
#include "check/profile_file_check.h"

namespace vantorcl::check
{

// Reads the settings file and adds what is wrong with it: what its lines show (unless not
// `lineFindings`: see TellSettingsLinesAgain), and `settings` when clversion is missing or
// empty or firstime does not read as a number. The findings view the facts returned.
ProfileFileFacts CheckSettingsFile(const std::filesystem::path& file, FindingCollector& findings,
                                   bool lineFindings = true);

// The lines of the settings file read into `facts` told again, for what each shows (see
// TellLinesAgain).
void TellSettingsLinesAgain(ProfileFileFacts& facts, const LineFindings& findings);

} // namespace vantorcl::check
