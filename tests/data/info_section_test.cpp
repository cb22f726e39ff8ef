/*
 * Checks InfoSectionFor against a table of names: spaces and underscores vanish wherever they
 * stand, while the other bytes, letter case included, come back unchanged.
 */
#include "data/info_section.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorcl
{
namespace
{

TEST(InfoSectionForTest, DropsSpacesAndUnderscoresOnly)
{
    using namespace std::string_literals;
    struct Case
    {
        const char* name;
        // A std::string, with the s suffix in the table, keeps the NUL case whole; a plain char
        // pointer would end that name after its first letter.
        std::string romName;
        std::string section;
    };
    const Case cases[] = {
        {"plain name", "Racer", "Racer"},
        {"space and underscore", "Big Race_64", "BigRace64"},
        {"runs at both ends", "  __Big  Race__  ", "BigRace"},
        {"tab and other blanks stay", "Big\tRace\v64\xA0", "Big\tRace\v64\xA0"},
        {"only spaces and underscores", " _ __  ", ""},
        {"empty", "", ""},
        {"punctuation and 8-bit bytes stay", "a-b.c(\xE9)", "a-b.c(\xE9)"},
        {"NUL byte stays", "a\0 b"s, "a\0b"s},
        {"case kept", "Mario Kart", "MarioKart"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InfoSectionFor(c.romName), c.section);
    }
}

} // namespace
} // namespace vantorcl
