#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "check/finding_collector.h"
#include "data/profile_parser.h"

namespace vantorcl::check
{

// What one reading of a profile file (the info file or the settings file) tells the checker.
// The file is read and indexed by the profile reader's own code, so every lookup the checker
// makes in `index` finds what the viewer's reads find. Besides the index it holds a few bytes
// a section, whatever else the file has.
struct ProfileFileFacts
{
    // Null when the file cannot be read (the viewer then reads every value as empty).
    std::unique_ptr<const profile::ProfileIndex> index;
    // How the file's bytes were read: a UTF-16LE file's texts are Windows-1252 in `index`.
    profile::Encoding encoding = profile::Encoding::kBytes;
    // By section number: the line of its first heading.
    std::vector<std::uint32_t> sectionLines;

    // The line of the value of `keys[key]` (the keys it was read for) in section `section`,
    // 0 when the section has none.
    std::uint32_t KeyLine(std::uint32_t section, std::size_t key) const
    {
        return keyLines[section * keyCount + key];
    }
    // The length of value `value` before it was cut to kMaxProfileValueLength, when it was.
    std::optional<std::uint32_t> CutLength(std::uint32_t value) const;

    std::size_t keyCount = 0;
    std::vector<std::uint32_t> keyLines; // by section, then key
    // The values longer than kMaxProfileValueLength, by value number: their whole lengths.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cutValues;
    // What the lines show together (not-text, mixed-encoding), in report order.
    Findings findings;
};

// Where the findings of a file's lines go as they are made: nowhere when it is empty.
using LineFindings = std::function<void(Finding)>;

// Reads the file, and hands to `findings` what each of its lines shows: repeated-section,
// repeated-key, read-differently-on-windows (headings, a byte-order mark), control-character.
// The facts hold the lines of the values of `keys`, and what the lines show together.
ProfileFileFacts ReadProfileFile(const std::filesystem::path& file, CheckedFile which,
                                 std::span<const std::string_view> keys,
                                 const LineFindings& findings);

// Tells the lines of the file read into `facts` once more, for a run that makes the findings
// of its lines only once it can hand them on in report order: each line's findings go to
// `findings`, then `after` is told of the line. The facts' index tells them from its own text:
// nothing is read or indexed again. What the lines show together is not made again. The names
// of the findings view the index's text.
void TellLinesAgain(ProfileFileFacts& facts, CheckedFile which,
                    std::span<const std::string_view> keys, const LineFindings& findings,
                    profile::ProfileLineListener& after);

} // namespace vantorcl::check
