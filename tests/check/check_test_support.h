#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vantorcl::check::testing
{

// How the read-differently-on-windows messages name the two readings of a line. Elsewhere
// the viewer's reading is "here" and Windows' own readers' is "on Windows"; run on Windows,
// both are here, so the messages name each.
struct WindowsReadingWords
{
    const char* viewerBut;    // a heading's name: "... names section X <viewerBut>Y<windows>,"
    const char* windows;      //   "... which ends the name at the first ']'"
    const char* blankTrimmed; // a section name with a tab at an end, after "at an end: "
    const char* markLost;     // a byte-order mark before the first heading, after ": "
    const char* linesJoined;  // line ends of an LF alone, after "the first this one: "
};
#ifdef _WIN32
inline constexpr WindowsReadingWords kWindowsReading = {
    "in the viewer but ", " in Windows' own profile reader",
    "found by the viewer, which trims blanks, but not by Windows' own profile reader, which "
    "trims only spaces",
    "the viewer skips it, but Windows' own profile reader reads the mark as part of the line "
    "and loses the section",
    "the viewer ends lines there too, but Windows' own text-file input ends lines at CR or CR "
    "LF only and reads the lines they join as one name"};
#else
inline constexpr WindowsReadingWords kWindowsReading = {
    "here but ", " on Windows",
    "found here, where blanks are trimmed, but not on Windows, which trims only spaces",
    "Windows reads the mark as part of the line and loses the section",
    "Windows ends lines at CR or CR LF only and reads the lines they join as one name"};
#endif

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
