#include "check/windows_reading.h"

#include "check/text_bytes.h"

namespace vantorcl::check
{

namespace
{

#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

} // namespace

std::string LfAloneMessage(std::uint32_t count)
{
    // Windows' line input ends lines at CR or CR LF only: there the lines joined by these
    // line ends are one name.
    return std::to_string(count) + (count == 1 ? " line ends" : " lines end") +
           " with a line feed alone, the first this one: " +
           (kOnWindows ? "the viewer ends lines there too, but Windows' own text-file input "
                         "ends lines at CR or CR LF only and reads the lines they join as one "
                         "name"
                       : "Windows ends lines at CR or CR LF only and reads the lines they join "
                         "as one name");
}

std::string MarkBeforeHeadingMessage(std::string_view section)
{
    // Windows' profile service does not skip the mark: the line does not start with '['
    // there, so the first section and its keys are lost.
    return "a UTF-8 byte-order mark stands before the heading of section " + QuotedName(section) +
           ": " +
           (kOnWindows ? "the viewer skips it, but Windows' own profile reader reads the mark "
                         "as part of the line and loses the section"
                       : "Windows reads the mark as part of the line and loses the section");
}

std::string BracketInHeadingMessage(std::string_view heading, std::string_view name,
                                    std::string_view windowsName)
{
    // The viewer's name runs to the line's last ']'; Windows' profile service ends it at the
    // first.
    return "heading " + QuotedName(heading) + " names section " + QuotedName(name) +
           (kOnWindows ? " in the viewer but " + QuotedName(windowsName) +
                             " in Windows' own profile reader"
                       : " here but " + QuotedName(windowsName) + " on Windows") +
           ", which ends the name at the first \"]\"";
}

std::string BlankAtSectionEndMessage(std::string_view name, std::string_view section)
{
    // Found by the viewer with the blank trimmed; Windows' profile service trims only spaces
    // from the section name it is asked for.
    return QuotedName(name) + " gives section " + QuotedName(section) +
           " with a tab or vertical tab at an end: " +
           (kOnWindows ? "found by the viewer, which trims blanks, but not by Windows' own "
                         "profile reader, which trims only spaces"
                       : "found here, where blanks are trimmed, but not on Windows, which "
                         "trims only spaces");
}

} // namespace vantorcl::check
