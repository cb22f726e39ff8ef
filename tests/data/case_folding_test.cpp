/*
 * Checks simple case folding in two ways. A table of chosen code points and one short string are
 * tested on every system; where the Unicode data file named by the build can be opened, the whole
 * range up to 10FFFF is compared with it as well. The version is compared before the mappings, so
 * a table made from another Unicode version stops with one clear message and not with a list of
 * differences.
 */
#include "data/case_folding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace vantorcl
{
namespace
{

TEST(SimpleCaseFold, FoldsOneCodePointToOne)
{
    struct Case
    {
        const char* name;
        char32_t from;
        char32_t to;
    };
    // Adding 20 hex is right for C9, which gives E9, but would turn the multiplication sign D7
    // into the division sign F7; Y with diaeresis even folds downwards, from 178 to FF.
    const Case cases[] = {
        {"ascii capital", U'A', U'a'},
        {"ascii small stays", U'z', U'z'},
        {"the byte after Z stays", U'[', U'['},
        {"digit", U'7', U'7'},
        {"latin-1 capital", U'\u00C9', U'\u00E9'},
        {"latin-1 small stays", U'\u00E9', U'\u00E9'},
        {"multiplication sign between the capitals stays", U'\u00D7', U'\u00D7'},
        {"y with diaeresis: capital outside latin-1", U'\u0178', U'\u00FF'},
        {"s caron", U'\u0160', U'\u0161'},
        {"greek capital sigma", U'\u03A3', U'\u03C3'},
        {"greek final sigma", U'\u03C2', U'\u03C3'},
        {"cyrillic zhe", U'\u0416', U'\u0436'},
        {"kelvin sign folds to ascii", U'\u212A', U'k'},
        {"long s folds to ascii", U'\u017F', U's'},
        {"sharp s has no one-letter folding", U'\u00DF', U'\u00DF'},
        {"capital sharp s folds to sharp s", U'\u1E9E', U'\u00DF'},
        {"capital I with dot has only a full or Turkic folding", U'\u0130', U'\u0130'},
        {"cherokee folds to its capitals", U'\uAB70', U'\u13A0'},
        {"beyond the basic plane", U'\U00010400', U'\U00010428'},
        {"the last entry of the table", U'\U0001E921', U'\U0001E943'},
        {"the highest code point", U'\U0010FFFF', U'\U0010FFFF'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<std::uint32_t>(SimpleCaseFold(c.from)),
                  static_cast<std::uint32_t>(c.to));
    }

    // This overload folds in place and keeps the length. The last sigma becomes 3C3 and not the
    // final form 3C2, because folding does not look at the position. The escape takes four digits,
    // so the E after 1E9E is a letter of its own.
    std::u32string text = U"\u03A3\u039F\u03A6\u039F\u03A3 Stra\u1E9EE";
    SimpleCaseFold(text);
    EXPECT_EQ(text, U"\u03C3\u03BF\u03C6\u03BF\u03C3 stra\u00DFe");
}

// The table is generated from Unicode's CaseFolding.txt; where the system has that file,
// the table must give exactly its simple foldings and nothing else, and name its version.
TEST(SimpleCaseFold, FollowsTheInstalledCaseFoldingFile)
{
    std::ifstream file(VANTORCL_CASE_FOLDING_FILE);
    if (!file)
    {
        GTEST_SKIP() << VANTORCL_CASE_FOLDING_FILE << " is not installed";
    }
    std::string version;
    std::map<char32_t, char32_t> expected;
    std::string line;
    while (std::getline(file, line))
    {
        const std::string prefix = "# CaseFolding-";
        // Must come before comment lines are skipped, as the version stands in one. For "#
        // CaseFolding-1.2.3.txt" the prefix has 14 characters and ".txt" is at 19, which leaves
        // the 5 characters "1.2.3".
        if (version.empty() && line.starts_with(prefix))
        {
            version = line.substr(prefix.size(), line.find(".txt") - prefix.size());
        }
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::istringstream fields(line);
        std::string code;
        std::string status;
        std::string mapping;
        std::getline(fields, code, ';');
        std::getline(fields, status, ';');
        std::getline(fields, mapping, ';');
        // The fields keep the blank after each semicolon, hence " C" and not "C"; stoul skips the
        // one before the mapping. Full foldings (F) can hold several code points, of which stoul
        // would read only the first.
        if (status == " C" || status == " S")
        {
            expected[static_cast<char32_t>(std::stoul(code, nullptr, 16))] =
                static_cast<char32_t>(std::stoul(mapping, nullptr, 16));
        }
    }
    ASSERT_EQ(CaseFoldingUnicodeVersion(), version)
        << "make the table again with tools/unicode/generate_case_folding.py";
    // Guards against a file that opens but is not understood: with an empty map, every code point
    // would be expected to fold to itself.
    ASSERT_GT(expected.size(), 1000U);
    std::size_t mismatches = 0;
    std::ostringstream firstMismatches;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
    {
        const auto found = expected.find(c);
        const char32_t want = found == expected.end() ? c : found->second;
        const char32_t got = SimpleCaseFold(c);
        // The count rises for each mismatch, but only the first 20 are written out.
        if (got != want && ++mismatches <= 20)
        {
            firstMismatches << std::hex << " U+" << static_cast<std::uint32_t>(c) << " folds to U+"
                            << static_cast<std::uint32_t>(got) << ", not U+"
                            << static_cast<std::uint32_t>(want) << ";";
        }
    }
    EXPECT_EQ(mismatches, 0U) << "first ones:" << firstMismatches.str();
}

} // namespace
} // namespace vantorcl
