#pragma once

#include <filesystem>

#include "check/finding_collector.h"
#include "check/profile_file_check.h"

namespace vantorcl::check
{

// Reads the settings file once and adds what is wrong with it: what its lines alone show, and
// `settings` when clversion is missing or empty or firstime does not read as a number. The
// findings view the facts returned.
ProfileFileFacts CheckSettingsFile(const std::filesystem::path& file, FindingCollector& findings);

} // namespace vantorcl::check
