#pragma once

#include <optional>

namespace vantorcl
{

// The Windows-1252 code page, the one the data files were written in on the original
// platform. The five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// C1 controls of their own number, both ways, as the platform's own table has them.

// The character of one byte.
char32_t FromWindows1252(unsigned char byte);

// The byte of a character, or nothing when Windows-1252 has no place for it.
std::optional<char> ToWindows1252(char32_t codePoint);

} // namespace vantorcl
