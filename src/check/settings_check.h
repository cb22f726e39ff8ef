#pragma once

#include <filesystem>

#include "check/finding_collector.h"

namespace vantorcl::check
{

// Reads the settings file once and adds what is wrong with it: what its lines alone show, and
// `settings` when clversion is missing or empty or firstime does not read as a number.
void CheckSettingsFile(const std::filesystem::path& file, FindingCollector& findings);

} // namespace vantorcl::check
