#pragma once

#include <string>

#include "tests/support/temp_dir.h"

namespace vantorcl::testing
{

// The three data files of a small list in `dir`: three ROMs, an empty line among them,
// settings with list version 3.2 and the given first-run flag.
void WriteSmallList(const TempDir& dir, const std::string& firstime = "0");

// How many rows the small list gives.
inline constexpr int kSmallListRows = 3;

} // namespace vantorcl::testing
