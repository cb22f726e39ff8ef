#pragma once

#include <string>
#include <string_view>

namespace vantorcl
{

// The info-file section of a ROM: its name with every space (code 32) and every underscore
// (code 95) removed, every other byte kept in order. Tabs and other blanks stay.
std::string InfoSectionFor(std::string_view romName);

} // namespace vantorcl
