#pragma once

#include <cstddef>
#include <string_view>

namespace vantorcl
{

// a to z become A to Z; every other byte, 8-bit ones included, stays as it is. The letter
// case that the profile reader's names, the sort's comparison, the search of ASCII names and
// the lookup of data file names disregard.
constexpr char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// True when every byte of `bytes` is ASCII: such a text reads the same in every encoding the
// data files come in, and a to z are its only letters with a case.
constexpr bool IsAscii(std::string_view bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
    {
        any |= static_cast<unsigned char>(c);
    }
    return any < 0x80;
}

// True when `a` and `b` are the same bytes but for that letter case.
constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
        {
            return false;
        }
    }
    return true;
}

} // namespace vantorcl
