#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantorcl::bench
{

// The keywords the search benchmark looks for: one first word in ten is "Lucky", in any case,
// and one in ten "Étoile", in any case and in UTF-8 or Windows-1252. The second is typed text,
// so it is UTF-8 ("étoile").
inline constexpr std::string_view kSearchKeyword = "lucky";
inline constexpr std::string_view kNonAsciiSearchKeyword = "\xC3\xA9toile";

// The bytes of the three files of a program directory with `rows` ROMs, made the way real
// lists look: names with spaces, underscores, tags such as "(U) [!]", mixed case and a
// tenth with an accented letter in UTF-8 or Windows-1252; info
// sections in shuffled order, about 3 % of the ROMs without one; CR LF line ends.
// The same `rows` and `seed` always give the same bytes.
struct ProgramFiles
{
    std::string list;
    std::string info;
    std::string settings;
    std::size_t rows = 0;
    std::size_t sections = 0;               // ROMs that have a section in the info file
    std::size_t keywordMatches = 0;         // list lines that contain kSearchKeyword, any case
    std::size_t nonAsciiKeywordMatches = 0; // the same for kNonAsciiSearchKeyword
};

ProgramFiles GenerateProgramFiles(std::size_t rows, std::uint32_t seed);

// How the three files are named on disk: as the program names them, or in upper case as
// lists made for a system that ignores letter case are often shipped.
enum class FileNameCase
{
    Exact,
    Upper,
};

// Writes romdb.dat, rominfo.dat and vantorcl.ini into `dir` (ROMDB.DAT ... with
// FileNameCase::Upper), then dates their modification time an hour back, so a reader has no
// reason to distrust their timestamps.
void WriteProgramDirectory(const ProgramFiles& files, const std::filesystem::path& dir,
                           FileNameCase names = FileNameCase::Exact);

} // namespace vantorcl::bench
