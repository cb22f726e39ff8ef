#pragma once

// Whether this process can make symbolic links. On POSIX systems it always can; on Windows
// only with the privilege (an administrator, or developer mode), and under Wine not at all,
// so the tests that need a link are skipped there.

namespace vantorcl::testing
{

bool CanMakeSymlinks();

} // namespace vantorcl::testing
