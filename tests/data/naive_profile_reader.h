#pragma once

// A deliberately plain reader of the profile format, for the rules of profile_reader.h: it
// reads and splits the whole file on every call and walks it line by line, with no index and
// no cache. Written apart from the fast reader and sharing nothing with it, it is the oracle
// of the fuzz target and of the comparison tests, and the benchmark's naive baseline.
// Header-only; the standard library only.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantorcl::testing
{

namespace naive
{

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

inline std::string Trim(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
    {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
    {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

inline std::string AsciiLower(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The characters Windows-1252 puts at 0x80 to 0x9F. Its five undefined bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the C1 control of the same number, as in Windows' own table.
inline constexpr char32_t kUpperControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

inline char EncodeWindows1252(char32_t c)
{
    for (int i = 0; i < 32; ++i)
    {
        if (kUpperControls[i] == c)
        {
            return static_cast<char>(0x80 + i);
        }
    }
    if (c <= 0x7F || (c >= 0xA0 && c <= 0xFF))
    {
        return static_cast<char>(c);
    }
    return '?';
}

// The code points of UTF-16LE bytes; a lone surrogate becomes U+FFFD (which is not in
// Windows-1252 either), an odd last byte is dropped.
inline std::u32string DecodeUtf16Le(std::string_view bytes)
{
    std::vector<char16_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) +
                                              256 * static_cast<unsigned char>(bytes[i + 1])));
    }
    std::u32string codePoints;
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        const bool low = unit >= 0xDC00 && unit < 0xE000;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
        {
            codePoints.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        }
        else if (high || low)
        {
            codePoints.push_back(0xFFFD);
        }
        else
        {
            codePoints.push_back(unit);
        }
    }
    return codePoints;
}

// The file's text as the profile rules read it, or false when there is no file to read.
inline bool ReadText(const std::filesystem::path& file, std::string& text)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
    {
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > 0xFFFF'FFFFu)
    {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        return false;
    }
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
    {
        text = bytes.substr(3);
    }
    else if (bytes.rfind("\xFF\xFE", 0) == 0)
    {
        text.clear();
        for (const char32_t c : DecodeUtf16Le(std::string_view(bytes).substr(2)))
        {
            text.push_back(EncodeWindows1252(c));
        }
    }
    else
    {
        text = bytes;
    }
    return true;
}

inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text)
    {
        if (c == '\r' || c == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
        else
        {
            line.push_back(c);
        }
    }
    lines.push_back(line);
    return lines;
}

// The name a heading line (already trimmed, starting with '[') gives its section.
inline std::string HeadingName(const std::string& line)
{
    std::string inside;
    if (line.size() >= 2 && line.back() == ']')
    {
        inside = line.substr(1, line.size() - 2);
    }
    else
    {
        const std::size_t close = line.find(']', 1);
        inside = close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
    }
    return Trim(inside);
}

inline std::string FinishValue(std::string value)
{
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
    {
        value = value.substr(1, value.size() - 2);
    }
    if (value.size() > 799)
    {
        value.resize(799);
    }
    return value;
}

} // namespace naive

// ReadProfileValue by the book: the same answers, read from scratch every time.
inline std::string NaiveReadProfileValue(std::string_view section, std::string_view key,
                                         const std::filesystem::path& file)
{
    try
    {
        const std::string wantedSection = naive::AsciiLower(naive::Trim(section));
        const std::string wantedKey = naive::AsciiLower(naive::Trim(key));
        if (wantedSection.empty() || wantedKey.empty())
        {
            return "";
        }
        std::string text;
        if (!naive::ReadText(file, text))
        {
            return "";
        }
        bool inWantedSection = false;
        for (const std::string& rawLine : naive::SplitLines(text))
        {
            const std::string line = naive::Trim(rawLine);
            if (line.empty())
            {
                continue;
            }
            if (line[0] == '[')
            {
                if (inWantedSection)
                {
                    return ""; // the first section of that name is over: no merging
                }
                inWantedSection = naive::AsciiLower(naive::HeadingName(line)) == wantedSection;
                continue;
            }
            if (line[0] == ';' || !inWantedSection)
            {
                continue;
            }
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos)
            {
                continue;
            }
            if (naive::AsciiLower(naive::Trim(line.substr(0, equals))) == wantedKey)
            {
                return naive::FinishValue(line.substr(equals + 1));
            }
        }
        return "";
    }
    catch (...)
    {
        return "";
    }
}

} // namespace vantorcl::testing
