#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vantorcl::check::testing
{

// What one run of the checker gave.
struct CheckRun
{
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> lines; // `out` split at its line ends
};

// Runs the checker in-process with `args`, every mention of `dir` and a separator taken out
// of what it prints, so that expected lines name the files alone.
CheckRun RunIn(const vantorcl::testing::TempDir& dir, const std::vector<std::string>& args);

} // namespace vantorcl::check::testing
