#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace vantorcl
{

// Texts longer than this are shown cut, ending in an ellipsis: laying out a name of
// megabytes would freeze the window for every paint, and no one reads that far.
inline constexpr std::size_t kMaxDisplayedBytes = 4096;

// The one place where bytes from the data files become text on screen: the text DecodeText
// reads in them (UTF-8 when valid, Windows-1252 otherwise), as a QString. Only the first
// kMaxDisplayedBytes count; a UTF-8 character is never cut in two.
QString DisplayText(std::string_view bytes);

// Text that the list hands over already decoded (the copied rows), as a QString.
QString FromCodePoints(std::u32string_view text);

} // namespace vantorcl
