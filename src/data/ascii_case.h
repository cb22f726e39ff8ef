#pragma once

namespace vantorcl
{

// a to z become A to Z; every other byte, 8-bit ones included, stays as it is. The letter
// case that the profile reader's names, the sort's comparison and the search of ASCII names
// disregard.
constexpr char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

} // namespace vantorcl
