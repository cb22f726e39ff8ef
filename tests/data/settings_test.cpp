/*
 * Checks how settings texts are read, first as bare values and then from vantorcl.ini in a
 * temporary directory. ReadsAsFirstRun accepts the spellings of the number one, and ReadsAsNumber
 * accepts a wider set that must include all of those. ShouldFillListAtOpening applies the first
 * rule to the file's firstime key and answers the other way round: a one there means the list is
 * not filled. ReadListVersion returns the clversion text, or an empty string when there is no
 * file.
 */
#include "data/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

TEST(ReadsAsFirstRunTest, OnlyTheNumberOneCounts)
{
    using namespace std::string_literals;
    struct Case
    {
        const char* name;
        std::string text;
        bool firstRun;
    };
    // The long rows have more digits than any built-in integer holds, so the answer cannot come
    // from a plain conversion that overflows. 65537 is there because it becomes 1 when cut to 16
    // bits (65537 - 65536). The NUL row needs the s suffix: as a plain literal it would end at the
    // NUL and read as "1".
    const Case cases[] = {
        {"one", "1", true},
        {"leading zeros", "0001", true},
        {"blanks around", " \t1 \t", true},
        {"plus sign", "+1", true},
        {"zero fraction", "1.0", true},
        {"longer zero fraction", "01.000", true},
        {"point without fraction", "1.", true},
        {"many leading zeros", std::string(500, '0') + "1", true},
        {"empty", "", false},
        {"blanks only", "  ", false},
        {"zero", "0", false},
        {"two", "2", false},
        {"ten", "10", false},
        {"minus one", "-1", false},
        {"a half", "0.5", false},
        {"nearly one", "0.999", false},
        {"one and a bit", "1.01", false},
        {"too large for 16 bits", "65537", false},
        {"far too large", "1" + std::string(400, '0'), false},
        {"letters", "abc", false},
        {"trailing letter", "1x", false},
        {"two numbers", "1 1", false},
        {"sign alone", "+", false},
        {"point alone", ".", false},
        {"two signs", "+-1", false},
        {"blank after sign", "+ 1", false},
        {"exponent is not read", "1e0", false},
        {"hexadecimal is not read", "0x1", false},
        {"other blanks are not blanks here", "\r1\n", false},
        {"NUL after the number", "1\0"s, false},
        {"8-bit byte", "1\xA0", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadsAsFirstRun(c.text), c.firstRun);
    }
}

TEST(ReadsAsNumberTest, NumbersAsTheFirstRunTestReadsThem)
{
    struct Case
    {
        const char* text;
        bool number;
    };
    // The same grammar as above without the demand for the value one: blanks and tabs around, a
    // sign, and digits on at least one side of the point. So ".5" and "1." are numbers and "." is
    // not.
    const Case cases[] = {
        {"1", true},     {"0", true},    {" -2.5\t", true}, {".5", true},   {"1.", true},
        {"65537", true}, {"", false},    {"  ", false},     {"+", false},   {".", false},
        {"1x", false},   {"1e0", false}, {"0x1", false},    {"yes", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadsAsNumber(c.text), c.number);
        // Ties the two functions together: a text that one takes for a one must not be refused by
        // the other. Among these rows "1" and "1." get here.
        if (ReadsAsFirstRun(c.text))
        {
            EXPECT_TRUE(ReadsAsNumber(c.text)); // 1 is a number
        }
    }
}

// Gives each test an empty directory. WriteSettings replaces the whole settings file, so a key
// left out of the new text is gone.
class SettingsFileTest : public ::testing::Test
{
protected:
    void WriteSettings(const std::string& text) { m_dir.Write("vantorcl.ini", text); }

    testing::TempDir m_dir;
};

TEST_F(SettingsFileTest, FillsTheListUnlessFirstimeReadsAsOne)
{
    struct Case
    {
        const char* name;
        const char* settings; // nullptr: no settings file
        bool fill;
    };
    const Case cases[] = {
        {"no settings file", nullptr, true},
        {"no SETTINGS section", "[OTHER]\r\nfirstime=1\r\n", true},
        {"no firstime key", "[SETTINGS]\r\nclversion=2.0\r\n", true},
        {"firstime 0", "[SETTINGS]\r\nfirstime=0\r\n", true},
        {"firstime empty", "[SETTINGS]\r\nfirstime=\r\n", true},
        {"firstime 1", "[SETTINGS]\r\nfirstime=1\r\n", false},
        {"firstime 1.0, names in other case", "[settings]\r\nFIRSTIME= 1.0 \r\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All rows share one directory, so the file of the row before is removed first; otherwise
        // a row without a settings file would depend on its place in the table. Removing a file
        // that is not there is no error.
        std::filesystem::remove(m_dir.Path() / "vantorcl.ini");
        if (c.settings != nullptr)
        {
            WriteSettings(c.settings);
        }
        EXPECT_EQ(ShouldFillListAtOpening(m_dir.Path()), c.fill);
    }
}

TEST_F(SettingsFileTest, ReadsTheListVersionAnewEachTime)
{
    EXPECT_EQ(ReadListVersion(m_dir.Path()), "");
    WriteSettings("[SETTINGS]\r\nclversion=Beta 3\r\nfirstime=0\r\n");
    EXPECT_EQ(ReadListVersion(m_dir.Path()), "Beta 3");
    WriteSettings("[SETTINGS]\r\nclversion=Beta 4\r\n");
    // The file was rewritten between the two calls in the same directory, so a value kept from the
    // first read would still be "Beta 3" here.
    EXPECT_EQ(ReadListVersion(m_dir.Path()), "Beta 4");
}

} // namespace
} // namespace vantorcl
