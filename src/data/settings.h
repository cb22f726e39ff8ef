#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantorcl
{

// The settings file `vantorcl.ini`, section SETTINGS. Every call reads the file anew.

inline constexpr std::string_view kSettingsSection = "SETTINGS";
inline constexpr std::string_view kListVersionKey = "clversion";
inline constexpr std::string_view kFirstRunKey = "firstime";

// `clversion`: the version text of the list data, as read; empty when missing.
std::string ReadListVersion(const std::filesystem::path& programDir);

// True when a `firstime` text reads as the number 1 ("1", "01", " 1 ", "+1", "1.0").
// Anything that is not a number, the empty text included, is not 1.
bool ReadsAsFirstRun(std::string_view firstimeValue);

// True when a `firstime` text reads as a number at all, by the rules ReadsAsFirstRun reads
// it by ("0", " 2 ", "-1.5"); the empty text is not one.
bool ReadsAsNumber(std::string_view firstimeValue);

// Whether the main window fills its list when it opens: not when `firstime` reads as 1.
bool ShouldFillListAtOpening(const std::filesystem::path& programDir);

} // namespace vantorcl
