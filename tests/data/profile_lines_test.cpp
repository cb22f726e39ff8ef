#include "data/profile_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorcl::profile
{
namespace
{

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Every line the parser reports, one text each: number, kind, then what the kind carries
// ("s" the section number, "v" the value number, "repeat" when it repeats an earlier one).
class LineRecorder final : public ProfileLineListener
{
public:
    void OnLine(const ProfileLine& line) override
    {
        std::string text = std::to_string(line.number) + " ";
        // A line that reads never reach carries no number and shows "-". In the repeated section
        // case, k=2 under the second heading [ABC] becomes "5 key <k>=<2> s- v-".
        const auto number = [](std::uint32_t n)
        { return n == ProfileLine::kNone ? std::string("-") : std::to_string(n); };
        switch (line.kind)
        {
        case ProfileLine::Kind::kBlank:
            text += "blank";
            break;
        case ProfileLine::Kind::kComment:
            text += "comment";
            break;
        case ProfileLine::Kind::kOther:
            text += "other";
            break;
        case ProfileLine::Kind::kHeading:
            text += "heading <" + std::string(line.name) + "> s" + number(line.section);
            break;
        case ProfileLine::Kind::kKey:
            text += "key <" + std::string(line.name) + ">=<" + std::string(line.value) + "> s" +
                    number(line.section) + " v" + number(line.valueNumber);
            break;
        }
        // A repeat carries the number of the first line it repeats, not one of its own: K=2 after
        // an empty k= gives "s0 v0 repeat", and the next new key gets v1.
        if (line.repeat)
        {
            text += " repeat";
        }
        // Both lists grow by one on each call, so the same position in each means the same line.
        // The texts are copied into strings and so outlast the call.
        lines.push_back(text);
        rawTexts.emplace_back(line.text);
    }

    Lines lines;
    Lines rawTexts;
};

TEST(ProfileLinesTest, ReportsEveryLineAsTheIndexReadsIt)
{
    struct Case
    {
        const char* name;
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"empty text", "", {}},
        {"a section with two keys",
         "[A]\r\nMICROCODE=X\r\npl=5\r\n",
         {"1 heading <A> s0", "2 key <MICROCODE>=<X> s0 v0", "3 key <pl>=<5> s0 v1"}},
        {"CR LF, CR alone and LF alone each end one line",
         "[A]\r\nk=1\rk2=2\nk3=3",
         {"1 heading <A> s0", "2 key <k>=<1> s0 v0", "3 key <k2>=<2> s0 v1",
          "4 key <k3>=<3> s0 v2"}},
        {"LF CR is two line ends",
         "[A]\n\rk=1",
         {"1 heading <A> s0", "2 blank", "3 key <k>=<1> s0 v0"}},
        {"blank, comment and other lines",
         "\r\n  \t\r\n; note\r\n[A]\r\njunk\r\n",
         {"1 blank", "2 blank", "3 comment", "4 heading <A> s0", "5 other"}},
        {"a repeated section, case folded, and its keys never read",
         "[Abc]\nk=1\n[x]\n[ABC]\nk=2\n",
         {"1 heading <Abc> s0", "2 key <k>=<1> s0 v0", "3 heading <x> s1",
          "4 heading <ABC> s0 repeat", "5 key <k>=<2> s- v-"}},
        {"a repeated key points at the first, even when that one is empty",
         "[A]\nk=\nK=2\nj=3\n",
         {"1 heading <A> s0", "2 key <k>=<> s0 v0", "3 key <K>=<2> s0 v0 repeat",
          "4 key <j>=<3> s0 v1"}},
        {"keys before the first heading and under an empty one are never read",
         "k=1\n[ ]\nk=2\n",
         {"1 key <k>=<1> s- v-", "2 heading <> s-", "3 key <k>=<2> s- v-"}},
        {"an empty key is a key line that gives nothing",
         "[A]\n=v\n",
         {"1 heading <A> s0", "2 key <>=<v> s- v-"}},
        {"names trimmed, quotes gone, the heading up to its last bracket",
         "[ Big(U)[!] ]\n  pl = ' 5 ' \n",
         {"1 heading <Big(U)[!]> s0", "2 key <pl>=< 5 > s0 v0"}},
        {"keys of a section past the scanned few still repeat right",
         []
         {
             std::string text = "[A]\n";
             for (int i = 0; i < 20; ++i)
             {
                 text += "k" + std::to_string(i) + "=v\n";
             }
             return text + "K19=again\n";
         }(),
         []
         {
             Lines lines = {"1 heading <A> s0"};
             for (int i = 0; i < 20; ++i)
             {
                 lines.push_back(std::to_string(i + 2) + " key <k" + std::to_string(i) +
                                 ">=<v> s0 v" + std::to_string(i));
             }
             lines.push_back("22 key <K19>=<again> s0 v19 repeat");
             return lines;
         }()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LineRecorder recorder;
        const ProfileIndex index(c.text, 0, &recorder);
        EXPECT_EQ(recorder.lines, c.lines);
        // Told again from the records alone, the lines are the same.
        LineRecorder again;
        index.TellLines(again);
        EXPECT_EQ(again.lines, c.lines);
        EXPECT_EQ(again.rawTexts, recorder.rawTexts);
    }
}

TEST(ProfileLinesTest, GivesTheWholeLineAndTheValueUncut)
{
    LineRecorder recorder;
    const std::string longValue(900, 'x');
    std::string text = "\xEF\xBB\xBF  [A(U)[!]] junk\r\nCOMMENT=" + longValue + "\r\n";
    std::string bytes = text;
    const auto index = IndexFileBytes(bytes, &recorder);
    // The mark is skipped on line 1; the line's own blanks stay.
    ASSERT_EQ(recorder.rawTexts.size(), 2U);
    EXPECT_EQ(recorder.rawTexts[0], "  [A(U)[!]] junk");
    EXPECT_EQ(recorder.rawTexts[1], "COMMENT=" + longValue);
    EXPECT_EQ(recorder.lines[1], "2 key <COMMENT>=<" + longValue + "> s0 v0");
    // The index keeps the value cut, as every read gives it.
    EXPECT_EQ(index->ValueAt(0).size(), 799U);
    // Told again, the lines start after the mark and the value is whole as before.
    LineRecorder again;
    index->TellLines(again);
    EXPECT_EQ(again.rawTexts, recorder.rawTexts);
    EXPECT_EQ(again.lines, recorder.lines);
}

TEST(ProfileLinesTest, IndexFileBytesReadsEachEncodingAsTheReaderDoes)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool bytesTaken;
    };
    const Case cases[] = {
        {"8-bit", "[A]\r\npl=5\r\n", true},
        {"UTF-8 mark", "\xEF\xBB\xBF[A]\r\npl=5\r\n", true},
        {"UTF-16LE", "\xFF\xFE[\0A\0]\0\r\0\n\0p\0l\0=\0005\0"s, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes = c.bytes;
        LineRecorder recorder;
        const auto index = IndexFileBytes(bytes, &recorder);
        EXPECT_EQ(index->FindInSection(index->FindSection("A"), "pl"), "5");
        EXPECT_EQ(recorder.lines, (Lines{"1 heading <A> s0", "2 key <pl>=<5> s0 v0"}));
        EXPECT_EQ(bytes.empty(), c.bytesTaken);
    }
}

TEST(ProfileLinesTest, LookupsByNumberAgreeWithLookupsByName)
{
    const ProfileIndex index("[Big(U)]\npl=5\nRS=90%\n[Other]\npl=1\n", 0);
    // Blanks around the name, the vertical tab included, and its case make no difference to the
    // lookup.
    const std::uint32_t big = index.FindSection(" \tbig(u)\v ");
    ASSERT_EQ(big, 0U);
    EXPECT_EQ(index.SectionName(big), "Big(U)");
    EXPECT_EQ(index.FindValueNumber(big, " RS "), 1U);
    EXPECT_EQ(index.ValueAt(index.FindValueNumber(big, "rs")), "90%");
    EXPECT_EQ(index.FindInSection(big, "PL"), "5");
    EXPECT_EQ(index.FindValueNumber(big, "COMMENT"), ProfileIndex::kNoValue);
    // The result of a failed section lookup can be passed straight on: it finds no value, even for
    // a key that exists in both sections.
    EXPECT_EQ(index.FindValueNumber(ProfileIndex::kNoSection, "pl"), ProfileIndex::kNoValue);
    EXPECT_EQ(index.FindSection("Missing"), ProfileIndex::kNoSection);
    EXPECT_EQ(index.SectionName(index.FindSection("other")), "Other");
}

} // namespace
} // namespace vantorcl::profile
