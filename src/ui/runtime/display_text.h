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

// The one place where bytes from the data files become text on screen: valid UTF-8 is shown
// as UTF-8 (files saved by today's editors), anything else as Windows-1252 (files written on
// the original platform), so names from either kind of system show their letters. Only the
// first kMaxDisplayedBytes count; a UTF-8 character is never cut in two.
QString DisplayText(std::string_view bytes);

// The bytes a typed text stands for in the data files: Windows-1252 when every character has
// a place in it (the files the list was made with), UTF-8 otherwise.
std::string DataBytes(const QString& text);

} // namespace vantorcl
