#include "check/text_bytes.h"

#include "data/profile_parser.h"
#include "data/text_decoding.h"

namespace vantorcl::check
{

TextKind KindOfText(std::string_view text)
{
    for (const char c : text)
    {
        // The cast matters where char is signed: 0xE9 would be negative there and pass for ASCII.
        // One such byte settles that the text is not ASCII, so IsUtf8 runs at most once, over the
        // whole text; an empty text is ASCII.
        if (static_cast<unsigned char>(c) >= 0x80)
        {
            return IsUtf8(text) ? TextKind::kUtf8 : TextKind::kOther;
        }
    }
    return TextKind::kAscii;
}

std::string Utf8AsWindows1252(std::string_view utf8)
{
    // The text as a UTF-16LE file holds it, then read by the profile reader's own rule.
    std::string units;
    // Enough for any UTF-8 text, as no sequence gives more units than it has bytes: four bytes
    // give two units.
    units.reserve(2 * utf8.size());
    const auto addUnit = [&](char32_t unit)
    {
        units.push_back(static_cast<char>(unit & 0xFF));
        units.push_back(static_cast<char>((unit >> 8) & 0xFF));
    };
    for (const char32_t c : DecodeText(utf8))
    {
        if (c >= 0x10000)
        {
            // A surrogate pair, high half first: U+1F600 less 0x10000 is 0xF600, which gives
            // 0xD83D and 0xDE00, stored as 3D D8 00 DE.
            addUnit(0xD800 + ((c - 0x10000) >> 10));
            addUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
        {
            addUnit(c);
        }
    }
    return profile::Utf16LeToWindows1252(units);
}

std::optional<std::size_t> FirstControlByte(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
        {
            return i;
        }
    }
    return std::nullopt;
}

std::string QuotedName(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string_view shown = text;
    if (text.size() > kQuotedWhole)
    {
        std::size_t end = kExcerptBytes;
        // Back to the first byte of a UTF-8 character (a continuation byte is 10xxxxxx).
        for (int back = 0; back < 3 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
             ++back)
        {
            --end;
        }
        shown = text.substr(0, end);
    }
    std::string quoted;
    quoted.reserve(shown.size() + 2);
    quoted.push_back('"');
    for (const char c : shown)
    {
        const auto byte = static_cast<unsigned char>(c);
        switch (c)
        {
        case '"':
        case '\\':
            quoted.push_back('\\');
            quoted.push_back(c);
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '\v':
            quoted += "\\v";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F)
            {
                quoted += "\\x";
                quoted.push_back(kHex[byte >> 4]);
                quoted.push_back(kHex[byte & 0xF]);
            }
            else
            {
                quoted.push_back(c);
            }
        }
    }
    quoted.push_back('"');
    if (shown.size() < text.size())
    {
        quoted += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return quoted;
}

void EncodingTally::Add(std::string_view text, std::uint32_t line)
{
    const TextKind kind = KindOfText(text);
    if (kind == TextKind::kAscii)
    {
        return;
    }
    Group& group = kind == TextKind::kUtf8 ? m_utf8 : m_other;
    // The test sees the count before this line is added, so `first` is set once, by the group's
    // first Add. It is the lowest line only if lines are added in file order.
    if (group.lines++ == 0)
    {
        group.first = line;
    }
}

std::optional<Finding> EncodingTally::Result(CheckedFile file) const
{
    if (m_utf8.lines == 0 || m_other.lines == 0)
    {
        return std::nullopt;
    }
    const auto lines = [](const Group& group)
    {
        return std::to_string(group.lines) + (group.lines == 1 ? " line" : " lines") +
               ", the first on line " + std::to_string(group.first);
    };
    Finding finding;
    finding.file = file;
    finding.id = FindingId::kMixedEncoding;
    finding.line = m_other.lines <= m_utf8.lines ? m_other.first : m_utf8.first;
    finding.message = "UTF-8 text (" + lines(m_utf8) + ") and text that is not UTF-8 (" +
                      lines(m_other) +
                      ") in one file: the viewer reads each text by its own bytes, but "
                      "an editor, or a reader that takes the file in one encoding, shows one of "
                      "the two wrongly";
    return finding;
}

void TextTally::Add(std::string_view text, std::uint32_t line)
{
    ++m_lines;
    if (!FirstControlByte(text))
    {
        return;
    }
    if (m_controlLines++ == 0)
    {
        m_first = line;
    }
    if (text.find('\0') != std::string_view::npos)
    {
        ++m_nulLines;
    }
}

std::optional<Finding> TextTally::Result(CheckedFile file, std::string_view lines,
                                         std::string_view consequence) const
{
    if (m_nulLines == 0 && m_controlLines * 2 <= m_lines)
    {
        return std::nullopt;
    }
    Finding finding;
    finding.file = file;
    finding.id = FindingId::kNotText;
    finding.message = "not a text file: " + std::to_string(m_controlLines) + " of its " +
                      std::to_string(m_lines) + " " + std::string(lines) +
                      (m_controlLines == 1 ? " holds" : " hold") + " control characters";
    if (m_nulLines != 0)
    {
        finding.message += " (" + std::to_string(m_nulLines) + " with NUL bytes)";
    }
    finding.message += ", the first on line " + std::to_string(m_first) + ": ";
    finding.message += consequence;
    return finding;
}

} // namespace vantorcl::check
