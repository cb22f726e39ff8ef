#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantorcl
{

// How the viewer finds a data file of the program directory by its name.
//
// The files were named for a system whose file names ignore letter case, and lists made for
// it are shipped as ROMDB.DAT, RomInfo.dat or VantorCL.ini. Where the file system tells
// letter cases apart, a name is found so:
//   1. A regular file (symbolic links followed) of the exact name is used.
//   2. Otherwise the regular files whose names equal it ignoring ASCII letter case (A-Z and
//      a-z fold into each other, every other byte compares exactly) are candidates, and the
//      first of them in byte order of the names is used.
//   3. Without a candidate the path under the exact name is given; it does not open (or, as
//      a directory, does not read), and the reader treats it as a missing file.
// The choice depends only on the names and types of the directory's entries, so every read
// of a name, and the checker, pick the same file. Directories, and symbolic links to them or
// to nothing, are never candidates.
//
// On Windows the system already ignores letter case: the name is used as it is (match Exact
// when it is a regular file, else Missing), and the directory is never listed.
//
// Cost: the exact name costs one stat. Only when it is missing is the directory listed, and
// the listing is kept (for a few directories) for as long as the freshness rule of the data
// files proves it (freshness.h): the directory's own stamp (device, inode, modification and
// change times), seen unchanged for longer than the timestamp grain, and its change watch
// where it has one; so a file renamed while the program runs is found under its new name at
// the next read. Thread-safe; never throws except std::bad_alloc.

enum class FileNameMatch
{
    Exact,      // a regular file of the exact name
    LetterCase, // no file of the exact name; one whose name differs only in ASCII letter case
    Missing,    // neither: the path under the exact name
};

struct FoundFile
{
    std::filesystem::path path; // the directory joined with the name chosen
    FileNameMatch match = FileNameMatch::Missing;

    bool operator==(const FoundFile&) const = default;
};

// The file to read for `name` in `programDir`, by the rule above.
FoundFile FindProgramFile(const std::filesystem::path& programDir, std::string_view name);

// Several names found in one look: the directory is listed at most once for all of them.
// `found[i]` is what FindProgramFile would give for `names[i]`.
std::vector<FoundFile> FindProgramFiles(const std::filesystem::path& programDir,
                                        const std::vector<std::string_view>& names);

// What a checker reports about a name: the file chosen and every candidate.
struct FileNameCandidates
{
    FoundFile chosen; // the same as FindProgramFile gives
    // The names of all regular files in the directory equal to `name` ignoring ASCII letter
    // case, the exact name included when it is one, in byte order. When the directory cannot
    // be listed, and on Windows, the name itself when it is a regular file, else none.
    std::vector<std::string> names;

    // Found only by ignoring letter case: works here and on Windows, not with tools that tell
    // cases apart.
    bool FoundByLetterCase() const { return chosen.match == FileNameMatch::LetterCase; }
    // More than one file answers to the name; one of them is chosen by the rule above.
    bool Ambiguous() const { return names.size() > 1; }
};

// Lists the directory whatever is there (a checker runs once; the reads need not).
FileNameCandidates ExamineProgramFile(const std::filesystem::path& programDir,
                                      std::string_view name);

} // namespace vantorcl
