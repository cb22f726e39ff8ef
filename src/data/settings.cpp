#include "data/settings.h"

#include "data/profile_reader.h"
#include "data/program_files.h"

namespace vantorcl
{

namespace
{

bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What a `firstime` text reads as.
struct ReadNumber
{
    bool isNumber = false;
    bool isOne = false;
};

// The text is read as a plain decimal number: blanks (space, tab) around it, an optional
// sign, digits with an optional fraction after a point ("1", "+01", "1.", "1.00", ".5").
// Exponents, hexadecimal forms and thousands separators are not numbers here; the settings
// file holds plain "0" or "1". The value is compared exactly with 1, so the digits are
// examined rather than converted: a number of any length never overflows, and one too
// large for a 16-bit integer is simply not 1.
ReadNumber ReadFirstimeNumber(std::string_view firstimeValue)
{
    std::size_t pos = 0;
    const std::size_t end = firstimeValue.size();
    const auto at = [&](std::size_t i) { return firstimeValue[i]; };

    while (pos < end && IsSpaceOrTab(at(pos)))
    {
        ++pos;
    }
    bool negative = false;
    if (pos < end && (at(pos) == '+' || at(pos) == '-'))
    {
        negative = at(pos) == '-';
        ++pos;
    }

    // Integer part: leading zeros do not count; what is left must be exactly "1".
    std::size_t intDigits = 0;
    std::size_t significant = 0;
    char firstSignificant = '0';
    for (; pos < end && IsDigit(at(pos)); ++pos)
    {
        ++intDigits;
        if (significant > 0 || at(pos) != '0')
        {
            if (significant == 0)
            {
                firstSignificant = at(pos);
            }
            ++significant;
        }
    }

    // Fraction: must be all zeros for the value to be 1.
    std::size_t fractionDigits = 0;
    bool fractionZero = true;
    if (pos < end && at(pos) == '.')
    {
        ++pos;
        for (; pos < end && IsDigit(at(pos)); ++pos)
        {
            ++fractionDigits;
            fractionZero = fractionZero && at(pos) == '0';
        }
    }

    while (pos < end && IsSpaceOrTab(at(pos)))
    {
        ++pos;
    }
    if (pos != end || intDigits + fractionDigits == 0)
    {
        return {}; // not a number at all
    }
    return {true, !negative && significant == 1 && firstSignificant == '1' && fractionZero};
}

} // namespace

std::string ReadListVersion(const std::filesystem::path& programDir)
{
    return ReadProfileValue(kSettingsSection, kListVersionKey, SettingsFilePath(programDir));
}

bool ReadsAsFirstRun(std::string_view firstimeValue)
{
    return ReadFirstimeNumber(firstimeValue).isOne;
}

bool ReadsAsNumber(std::string_view firstimeValue)
{
    return ReadFirstimeNumber(firstimeValue).isNumber;
}

bool ShouldFillListAtOpening(const std::filesystem::path& programDir)
{
    return !ReadsAsFirstRun(
        ReadProfileValue(kSettingsSection, kFirstRunKey, SettingsFilePath(programDir)));
}

} // namespace vantorcl
