#include "check/text_bytes.h"

namespace vantorcl::check
{

namespace
{

// The length of the valid UTF-8 character at the start of `text` (which begins with a byte
// of 0x80 or more), or 0 when it is not one: overlong forms, surrogates and code points
// beyond U+10FFFF are not valid.
std::size_t Utf8CharacterLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
    {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i)
    {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
        {
            return 0;
        }
    }
    return length;
}

} // namespace

TextKind KindOfText(std::string_view text)
{
    TextKind kind = TextKind::kAscii;
    for (std::size_t i = 0; i < text.size();)
    {
        if (static_cast<unsigned char>(text[i]) < 0x80)
        {
            ++i;
            continue;
        }
        const std::size_t length = Utf8CharacterLength(text.substr(i));
        if (length == 0)
        {
            return TextKind::kOther;
        }
        kind = TextKind::kUtf8;
        i += length;
    }
    return kind;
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
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    for (const char c : text)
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
                      lines(m_other) + ") in one file: one of the two shows wrongly on any reading";
    return finding;
}

} // namespace vantorcl::check
