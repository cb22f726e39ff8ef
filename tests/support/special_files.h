#pragma once

// Files that are not regular files, for the tests that check a data file of that kind is
// turned away at once. POSIX systems only: VANTORCL_TEST_SPECIAL_FILES says whether they can
// be made here.

#include <filesystem>

#if defined(__unix__) || defined(__APPLE__)
#define VANTORCL_TEST_SPECIAL_FILES 1

namespace vantorcl::testing
{

// A FIFO with no writer, at `path`: opening it for reading the ordinary way waits for ever.
void MakeFifo(const std::filesystem::path& path);

// A UNIX-domain socket's file at `path` (bound, then closed: the file stays).
void MakeSocket(const std::filesystem::path& path);

// A character device that never ends: reading it gives zero bytes for ever.
inline const std::filesystem::path kEndlessDevice = "/dev/zero";

} // namespace vantorcl::testing

#endif
