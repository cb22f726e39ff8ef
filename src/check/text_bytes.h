#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/finding.h"

namespace vantorcl::check
{

// What the bytes of one text are: plain ASCII, valid UTF-8 with at least one character
// beyond ASCII, or anything else (8-bit text of a code page such as Windows-1252). UTF-8 is
// told by the viewer's own test (IsUtf8), so the two groups are the texts it shows one way
// and the other.
enum class TextKind
{
    kAscii,
    kUtf8,
    kOther,
};

TextKind KindOfText(std::string_view text);

// The bytes the UTF-8 text `utf8` has once it went through UTF-16 into Windows-1252, as the
// texts of a UTF-16LE file are read: a character Windows-1252 lacks becomes one '?'.
std::string Utf8AsWindows1252(std::string_view utf8);

// Where the first control byte of `text` is (codes 0-31 and 127, the tab excepted: it is a
// blank that names and values may hold), or nothing.
std::optional<std::size_t> FirstControlByte(std::string_view text);

// A name longer than kQuotedWhole bytes is quoted by its first kExcerptBytes or a little
// fewer (a UTF-8 character is not cut), the quote closed before a mark and its length:
// "AAAA"... (16777216 bytes), with the first 60 bytes between the quotes. A message stays one short
// line whatever the files hold.
inline constexpr std::size_t kQuotedWhole = 100;
inline constexpr std::size_t kExcerptBytes = 60;

// `text` in double quotes for a message, one line whatever it holds: '"' and '\' behind a
// backslash, tab and vertical tab as \t and \v, other control bytes as \xNN; every other
// byte, 8-bit ones included, as it is. A long text by an excerpt, as above.
std::string QuotedName(std::string_view text);

// Counts the lines of a file by TextKind, for the mixed-encoding finding. The viewer decodes
// each text on its own, but a file with both UTF-8 lines and other 8-bit lines shows one of
// the two groups wrongly wherever it is read in one encoding: in an editor, or on the
// original platform, which reads every file in its code page.
class EncodingTally final
{
public:
    void Add(std::string_view text, std::uint32_t line);

    // The finding, when both groups have lines. It is placed on the first line of the
    // smaller group (the odd ones out, most likely).
    std::optional<Finding> Result(CheckedFile file) const;

private:
    struct Group
    {
        std::uint32_t lines = 0;
        std::uint32_t first = 0;
    };
    Group m_utf8;
    Group m_other;
};

// Counts the lines of a file that hold control characters, for the not-text finding. A text
// file holds no NUL byte (a UTF-16 file read as bytes holds one in every other place), and
// in a file whose lines mostly hold control characters the lines are no names or values.
class TextTally final
{
public:
    void Add(std::string_view text, std::uint32_t line);

    // The finding, when some line holds a NUL byte or more than half the lines hold control
    // characters. `lines` names what was counted ("names", "lines"); `consequence` says what
    // the viewer makes of the file.
    std::optional<Finding> Result(CheckedFile file, std::string_view lines,
                                  std::string_view consequence) const;

private:
    std::size_t m_lines = 0;
    std::size_t m_controlLines = 0;
    std::size_t m_nulLines = 0;
    std::uint32_t m_first = 0;
};

} // namespace vantorcl::check
