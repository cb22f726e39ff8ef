#pragma once

#include <string>
#include <string_view>

namespace vantorcl
{

// How the bytes of a data file become text, for the display and the search alike. Bytes that
// are valid UTF-8 (files saved by today's editors) are read as UTF-8, without a byte-order
// mark at their start; anything else is read as Windows-1252 (files written on the original
// platform), byte by byte. So the whole value is read one way or the other, never half and
// half. The bytes themselves are never changed.
std::u32string DecodeText(std::string_view bytes);

// The same into `text`, whose storage is reused.
void DecodeText(std::string_view bytes, std::u32string& text);

// Appends `text` to `bytes` in UTF-8. Its code points are characters, as DecodeText gives
// them (no surrogate, nothing above U+10FFFF).
void AppendUtf8(std::u32string_view text, std::string& bytes);

// True when `bytes` are well-formed UTF-8, the test by which DecodeText reads them as UTF-8
// (ASCII and the empty text included).
bool IsUtf8(std::string_view bytes);

} // namespace vantorcl
