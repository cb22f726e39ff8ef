#pragma once

#include <string>
#include <string_view>

namespace vantorcl::testing
{

// `text` as the bytes of a UTF-16LE file: the FF FE mark, then each code unit low byte first.
inline std::string Utf16Le(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text)
    {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// `latin1`, each byte one code unit, as the bytes of a UTF-16LE file.
inline std::string Utf16LeFromLatin1(std::string_view latin1)
{
    std::u16string text;
    for (const char c : latin1)
    {
        text.push_back(static_cast<unsigned char>(c));
    }
    return Utf16Le(text);
}

} // namespace vantorcl::testing
