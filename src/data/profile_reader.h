#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vantorcl
{

// The longest value a read gives back; a longer one is cut to this many bytes.
inline constexpr std::size_t kMaxProfileValueLength = 799;

// Returns the value stored under `key` in `[section]` of the profile-format (INI) file `file`,
// or the empty text when the file, the section or the key is missing. Never throws, never
// writes, creates or locks a file. Texts are bytes. Every call sees the file as it is now.
//
// Files are read as the original Windows platform's private-profile service read them:
//
// File and bytes
//   - A missing file, one that cannot be opened or read, a directory or anything else that is
//     not a regular file (symbolic links are followed) gives the empty text. So does a file
//     larger than 4 GiB - 1 byte. The file is opened read-only; nothing is ever reported.
//   - Bytes are 8-bit and pass unchanged, NUL and bytes 0x80-0xFF included; nothing is
//     decoded or validated as UTF-8.
//   - A UTF-8 byte-order mark (EF BB BF) at the very start is skipped; anywhere else, and a
//     second one, it is three ordinary bytes.
//   - A file starting with FF FE is UTF-16LE: its code units are read as text and come back
//     in Windows-1252 (0x80-0x9F as Windows-1252 has them: U+20AC -> 0x80, U+201A -> 0x82 ...
//     U+0178 -> 0x9F; the five bytes 1252 leaves undefined, 0x81 0x8D 0x8F 0x90 0x9D, stand
//     for U+0081 U+008D U+008F U+0090 U+009D). A character outside Windows-1252 gives one
//     '?' (no best-fit letters), so does a surrogate pair and a lone surrogate; an odd last
//     byte is dropped. Names are matched on the converted text. A FE FF (UTF-16BE) mark is
//     not recognised: such a file is read as 8-bit bytes (and so finds nothing).
// Lines
//   - Every CR and every LF ends a line: CR LF, CR alone and LF alone alike. The last line
//     needs no end.
//   - Blanks are space, tab and vertical tab (not form feed, not 0xA0). They are trimmed at
//     both ends of a line, of a key name, of a value and of a section name inside its
//     brackets; blanks inside are kept. `section` and `key` are trimmed of the same blanks.
//   - A heading is a line whose first non-blank character is '['. When the line's last
//     non-blank character is ']', the name is all between the first '[' and that last ']':
//     "[BigRace64(U)[!]]" names the section "BigRace64(U)[!]". Otherwise the name ends at
//     the first ']' (text after it ignored: "[abc] junk" names "abc"), or at the line's end
//     when there is none ("[abc" names "abc"). A heading may hold '=' and ';'.
//   - A line whose first non-blank character is ';' is a comment. A ';' anywhere else, and
//     '#' anywhere, are ordinary characters.
//   - Any other line is a key line when it holds an '=': the text before the first '=' is the
//     key, the text after it the value (which may hold '='). A line without '=' is nothing.
//     Key lines before the first heading belong to no section and are never found.
// Lookup
//   - Section and key names compare without regard to ASCII letter case (only A-Z and a-z
//     fold into each other), every other byte exactly.
//   - Only the first section of a matching name is searched; a later heading of the same name
//     starts a section that is never read (repeats are not merged). Within it, the first line
//     of a matching key wins, even when its value is empty.
// Value
//   - A value wrapped in one matching pair of '"' or '\'' (after trimming, at least two
//     characters) loses that pair and keeps the blanks inside it; mismatched, unclosed or
//     lone quotes stay, and only the outer pair goes. Quotes around a key stay.
//   - An empty or blank value gives the empty text.
//   - The result is cut to its first kMaxProfileValueLength (799) bytes, after trimming and
//     quote removal: a value of 799 bytes comes back whole, one of 800 or more its first 799.
// Empty names
//   - An empty or blank `section` or `key` gives the empty text without looking at the file.
//     The section of a ROM name made only of spaces and underscores is empty, so such a ROM
//     has no values. A heading "[]" or "[ ]" starts a section that can never be found.
//
// Freshness: each file's parsed index is kept (a few files at most) and proved current by the
// freshness rule of the data files (freshness.h, read_phase.h). A call sees every change
// completed before it, with one allowance for reads that belong together: the values of one
// row (ReadRow) come from one state of the file, the one its first read proved. Where the file
// is watched (a local file system), a row asks the watch once whether the file changed; else
// a row stats the file. The first read of each file in an operation (ReadOperation; a call
// outside one is one) stats it as well, whatever its watch shows. Right after a stamp
// (identity, size and times) is first seen, a change within the same timestamp tick could
// still keep it, so until the same stamp has been seen for longer than the timestamp grain a
// stat that finds it reads the file again and compares it with the bytes it was parsed from.
// A file's times are never compared with this machine's clock. What each of these costs is
// in docs/performance.md. Thread-safe. See profile_cache.h.
std::string ReadProfileValue(std::string_view section, std::string_view key,
                             const std::filesystem::path& file);

// The values of `keys` in `[section]` of `file` into `values` (as many as both have), each as
// ReadProfileValue reads it, all from one state of the file: the values of one row, for which
// a long section name is trimmed and looked up once. Never throws; when memory runs out every
// value is empty.
void ReadProfileValues(std::string_view section, std::span<const std::string_view> keys,
                       const std::filesystem::path& file, std::span<std::string> values);

} // namespace vantorcl
