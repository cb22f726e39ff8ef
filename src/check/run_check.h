#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vantorcl::check
{

// Exit statuses.
inline constexpr int kExitClean = 0;
inline constexpr int kExitFindings = 1;
inline constexpr int kExitFailure = 2; // a usage error, a list file that cannot be read, no memory

// The whole program: reads the arguments after the program name, checks, writes the report
// to `out` and any failure to `err`, and returns the exit status.
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace vantorcl::check
