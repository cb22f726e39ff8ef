/*
 * Derives a ROM's info-file section name in one pass over its bytes: "a_b c" gives "abc".
 */
#include "data/info_section.h"

namespace vantorcl
{

std::string InfoSectionFor(std::string_view romName)
{
    std::string section;
    section.reserve(romName.size());
    for (const char c : romName)
    {
        if (c != ' ' && c != '_')
        {
            section.push_back(c);
        }
    }
    return section;
}

} // namespace vantorcl
