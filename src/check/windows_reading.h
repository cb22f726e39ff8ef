#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorcl::check
{

// The messages of read-differently-on-windows: what the viewer makes of a line, and what
// Windows' own readers (its profile service and its text-file input, which other programs
// for these lists use) make of it. On other systems the viewer's reading is "here" and
// theirs is "on Windows"; run on Windows, the viewer and Windows' readers are both here, so
// the messages name each.

// `count` list lines end with an LF alone, the first on the finding's line.
std::string LfAloneMessage(std::uint32_t count);

// A UTF-8 byte-order mark before the heading of `section` on line 1.
std::string MarkBeforeHeadingMessage(std::string_view section);

// A heading (`heading`, its line as written) whose name `name` holds a ']': Windows' name for
// it is `windowsName`.
std::string BracketInHeadingMessage(std::string_view heading, std::string_view name,
                                    std::string_view windowsName);

// The list name `name` gives the section `section`, which has a tab or vertical tab at an end.
std::string BlankAtSectionEndMessage(std::string_view name, std::string_view section);

} // namespace vantorcl::check
