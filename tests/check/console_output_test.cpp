// The console writer: the report's bytes become the characters a console shows, line by
// line, through a sink that stands in for the console.

#include "check/console_output.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "check/run_check.h"
#include "tests/support/temp_dir.h"

namespace vantorcl::check
{
namespace
{

// What a console was handed, call by call.
struct RecordingConsole
{
    std::vector<std::u16string> writes;
    bool fails = false;

    ConsoleSink Sink()
    {
        return [this](std::u16string_view text)
        {
            writes.emplace_back(text);
            return !fails;
        };
    }
    std::u16string All() const
    {
        std::u16string all;
        for (const std::u16string& write : writes)
        {
            all += write;
        }
        return all;
    }
};

TEST(ConsoleOutputTest, EachLineIsDecodedAsTheViewerDecodesText)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::u16string shown;
    };
    const Case cases[] = {
        {"ASCII", "romdb.dat:1: warning\n", u"romdb.dat:1: warning\n"},
        {"UTF-8, beyond the Basic Multilingual Plane too",
         "Spiele/\xC3\x9C"
         "berpr\xC3\xBC"
         "fung \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 \xF0\x9F\x98\x80\n",
         u"Spiele/\u00DCberpr\u00FCfung \u30B2\u30FC\u30E0 \U0001F600\n"},
        {"a Windows-1252 name", "\"Caf\xE9 \x80\"\n", u"\"Caf\u00E9 \u20AC\"\n"},
        // Each line on its own: a Windows-1252 line does not make its neighbour 1252 too.
        {"lines of both encodings", "\xC3\xA9\n\xE9\n", u"\u00E9\n\u00E9\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingConsole console;
        {
            ConsoleStreamBuffer buffer(console.Sink());
            std::ostream out(&buffer);
            out << c.bytes;
            EXPECT_TRUE(out.good());
        }
        EXPECT_EQ(console.All(), c.shown);
    }
}

TEST(ConsoleOutputTest, ALineIsHandedOnWhenItEndsOrTheStreamIsFlushed)
{
    RecordingConsole console;
    ConsoleStreamBuffer buffer(console.Sink());
    std::ostream out(&buffer);
    // A character cut between two writes is whole on the console.
    out << "Gro\xC3";
    out << "\x9F";
    EXPECT_TRUE(console.writes.empty());
    out << "e\nrest";
    EXPECT_EQ(console.writes, (std::vector<std::u16string>{u"Gro\u00DFe\n"}));
    out << '\n' << "tail";
    EXPECT_EQ(console.writes.back(), u"rest\n");
    out.flush();
    EXPECT_EQ(console.writes.back(), u"tail");
    EXPECT_EQ(console.writes.size(), 3U);
}

TEST(ConsoleOutputTest, ALongLineGoesInChunksThatKeepSurrogatePairsWhole)
{
    RecordingConsole console;
    {
        ConsoleStreamBuffer buffer(console.Sink());
        std::ostream out(&buffer);
        // One unit before the emoji puts a pair across the end of the first chunk.
        std::string line(ConsoleStreamBuffer::kChunkUnits - 1, 'a');
        for (std::size_t i = 0; i < ConsoleStreamBuffer::kChunkUnits; ++i)
        {
            line += "\xF0\x9F\x98\x80";
        }
        out << line << '\n';
    }
    ASSERT_GE(console.writes.size(), 3U);
    for (const std::u16string& write : console.writes)
    {
        EXPECT_LE(write.size(), ConsoleStreamBuffer::kChunkUnits);
        EXPECT_FALSE(write.back() >= 0xD800 && write.back() < 0xDC00) << "a pair parted";
    }
    EXPECT_EQ(console.All().size(), 3 * ConsoleStreamBuffer::kChunkUnits);
}

// A console that takes nothing (closed, gone) is a report that could not be written.
TEST(ConsoleOutputTest, AConsoleThatFailsFailsTheRun)
{
    vantorcl::testing::TempDir dir;
    dir.Write("romdb.dat", "Alpha\r\n");
    RecordingConsole console;
    console.fails = true;
    ConsoleStreamBuffer buffer(console.Sink());
    std::ostream out(&buffer);
    std::ostringstream err;
    EXPECT_EQ(RunCheck({dir.Path().string()}, out, err), kExitFailure);
    EXPECT_EQ(err.str(), "vantorcl-check: the report could not be written\n");
}

} // namespace
} // namespace vantorcl::check
