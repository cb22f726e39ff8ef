#pragma once

#include <string_view>

namespace vantorcl
{

// The application's identity, fixed for the build. Windows show these; the build's version
// resource and desktop metadata carry the same values.
inline constexpr std::string_view kAppTitle = "VantorCL";
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 54;

inline constexpr std::string_view kFileVersion = "1.1.0.54";
inline constexpr std::string_view kDisplayedFileVersion = "1.01.0054";
inline constexpr std::string_view kFileDescription = "Vantor Compatibility List";
inline constexpr std::string_view kProductName = "VantorCL Public Version";
inline constexpr std::string_view kInternalName = "vantorcl";

} // namespace vantorcl
