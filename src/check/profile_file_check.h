#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "check/finding_collector.h"
#include "data/profile_parser.h"

namespace vantorcl::check
{

// What one reading of a profile file (the info file or the settings file) tells the checker.
// The file is read and indexed by the profile reader's own code, so every lookup the checker
// makes in `index` finds what the viewer's reads find.
struct ProfileFileFacts
{
    // Null when the file cannot be read (the viewer then reads every value as empty).
    std::unique_ptr<const profile::ProfileIndex> index;
    // How the file's bytes were read: a UTF-16LE file's texts are Windows-1252 in `index`.
    profile::Encoding encoding = profile::Encoding::kBytes;
    // By section number: the line of its first heading.
    std::vector<std::uint32_t> sectionLines;
    // By value number: the line of the key, and the length of the value before it is cut.
    std::vector<std::uint32_t> valueLines;
    std::vector<std::uint32_t> valueLengths;
};

// Reads the file, and adds to `findings` what its lines alone show: repeated-section,
// repeated-key, read-differently-on-windows (headings, a byte-order mark), control-character,
// not-text, mixed-encoding.
ProfileFileFacts ReadProfileFile(const std::filesystem::path& file, CheckedFile which,
                                 FindingCollector& findings);

} // namespace vantorcl::check
