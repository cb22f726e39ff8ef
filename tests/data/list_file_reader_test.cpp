/*
 * Exercises ListFileReader on real files in a temporary directory: how bytes split into lines, how
 * line ends that straddle two blocks are joined, and how reading stops. The splitting tests write
 * their bytes, open a reader on that path and call ReadLine until it returns false. Since false
 * has several causes, Failed is asked afterwards to tell a plain end or a Close from a file that
 * could not be read.
 */
#include "data/list_file_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

using namespace std::string_literals;

class ListFileReaderTest : public ::testing::Test
{
protected:
    // Every line of the file `bytes`, read to the end; `failed` tells how the end came.
    std::vector<std::string> ReadAll(const std::string& bytes, bool* failed = nullptr)
    {
        ListFileReader reader(m_dir.Write("romdb.dat", bytes));
        std::vector<std::string> lines;
        std::string line;
        while (reader.ReadLine(line))
        {
            lines.push_back(line);
        }
        if (failed != nullptr)
        {
            *failed = reader.Failed();
        }
        return lines;
    }

    testing::TempDir m_dir;
};

using Lines = std::vector<std::string>;

TEST_F(ListFileReaderTest, SplitsAtEveryKindOfLineEnd)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    // A line end closes a line and opens none, so "a\r\nb\r\n" gives two lines, not three. LF
    // joins only a CR directly before it: in "a\r\r\nb" the first CR ends "a", the second pairs
    // with the LF to end an empty line, and "b" follows.
    const Case cases[] = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"LF alone", "a\nb\n", {"a", "b"}},
        {"mixed ends", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"only a line end", "\r\n", {""}},
        {"empty lines anywhere", "\r\na\r\n\r\n\nb\r\n\r\n", {"", "a", "", "", "b", ""}},
        {"blanks at both ends kept", "  a b \t\r\n \r\n", {"  a b \t", " "}},
        {"NUL bytes kept", "a\0b\r\n\0\n"s, {"a\0b"s, "\0"s}},
        {"8-bit bytes kept", "\xE9t\xE9\r\n\xFF\x80\n", {"\xE9t\xE9", "\xFF\x80"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts as true so that the check below also shows that ReadAll has set it.
        bool failed = true;
        EXPECT_EQ(ReadAll(c.bytes, &failed), c.lines);
        EXPECT_FALSE(failed);
    }
}

TEST_F(ListFileReaderTest, LineEndsAcrossBlockBoundaries)
{
    const std::size_t block = ListFileReader::kBlockSize;
    const std::string full(block - 1, 'x'); // fills the first block up to its last byte
    struct Case
    {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    // The byte after full sits at index block - 1, the last of its block. In full + "\r\nb" the LF
    // opens the second block, and a reader that forgot the CR would give an extra empty line. In
    // full + "x\nb" the block ends in text, so that LF does end a line.
    const Case cases[] = {
        {"CR last in the block, LF first in the next", full + "\r\nb", {full, "b"}},
        {"CR alone last in the block", full + "\rb", {full, "b"}},
        {"CR last in the block, CR first in the next", full + "\r\rb", {full, "", "b"}},
        {"CR as the file's last byte, at the block end", full + "\r", {full}},
        {"LF first in the next block", full + "x\nb", {full + "x", "b"}},
        {"line running over three blocks",
         std::string(2 * block + 7, 'y') + "\r\nz",
         {std::string(2 * block + 7, 'y'), "z"}},
        {"file exactly one block", full + "\n", {full}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool failed = true;
        EXPECT_EQ(ReadAll(c.bytes, &failed), c.lines);
        EXPECT_FALSE(failed);
    }
}

TEST_F(ListFileReaderTest, TellsHowEachLineEnded)
{
    using End = ListFileReader::LineEnd;
    const std::string full(ListFileReader::kBlockSize - 1, 'x');
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<End> ends;
    };
    // CR LF counts as kCr, so that value does not tell it from a single CR; kNone marks a last
    // line closed only by the end of the file.
    const Case cases[] = {
        {"CR LF, CR alone, LF alone, none",
         "a\r\nb\rc\nd",
         {End::kCr, End::kCr, End::kLf, End::kNone}},
        {"LF CR is an LF, then a CR", "a\n\rb\n", {End::kLf, End::kCr, End::kLf}},
        {"CR LF split over two blocks", full + "\r\nb\n", {End::kCr, End::kLf}},
        {"LF alone first in the next block", full + "x\nb", {End::kLf, End::kNone}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ListFileReader reader(m_dir.Write("romdb.dat", c.bytes));
        std::vector<End> ends;
        std::string line;
        while (reader.ReadLine(line))
        {
            ends.push_back(reader.LastLineEnd());
        }
        EXPECT_EQ(ends, c.ends);
        // The call that returned false resets the value: the last line of "a\n\rb\n" ended in LF,
        // yet kNone is reported here.
        EXPECT_EQ(reader.LastLineEnd(), End::kNone);
    }
}

TEST_F(ListFileReaderTest, ReadsATenMegabyteLine)
{
    std::string longLine(std::size_t{10} * 1024 * 1024, 'r');
    // A NUL inside the text would cut the line short if its length were found by searching for a
    // terminator.
    longLine[12345] = '\0';
    const Lines lines = ReadAll("a\r\n" + longLine + "\r\nb");
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "a");
    // Compared outside EXPECT_EQ so that a mismatch does not print ten megabytes of text.
    EXPECT_TRUE(lines[1] == longLine);
    EXPECT_EQ(lines[2], "b");
}

TEST_F(ListFileReaderTest, StaysAtTheEndOnceThere)
{
    ListFileReader reader(m_dir.Write("romdb.dat", "a\r\n"));
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_TRUE(line.empty());
    EXPECT_FALSE(reader.Failed());
}

TEST_F(ListFileReaderTest, CloseEndsTheReadingAndMayBeRepeated)
{
    ListFileReader reader(m_dir.Write("romdb.dat", "a\r\nb\r\n"));
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    reader.Close();
    // The line "b" is still unread, but Close gives it up, and this counts as an end, not a
    // failure.
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_FALSE(reader.Failed());
    reader.Close();
}

// Whatever is no regular file fails at once; none of these may wait (a FIFO without a writer
// would, opened the ordinary way) or go on for ever (/dev/zero has no end).
TEST_F(ListFileReaderTest, FailsOnAnythingButARegularFile)
{
    const std::filesystem::path d = m_dir.Path();
    std::filesystem::create_directory(d / "folder");
    struct Case
    {
        const char* name;
        std::filesystem::path file;
    };
    std::vector<Case> cases = {
        {"missing file", d / "missing.dat"},
        {"missing folder", d / "nowhere" / "romdb.dat"},
        {"directory", d / "folder"},
    };
#if VANTORCL_TEST_SPECIAL_FILES
    testing::MakeFifo(d / "fifo");
    testing::MakeSocket(d / "socket");
    // Opening a link reaches its target, so the FIFO or the endless device behind it must be
    // refused as well.
    std::filesystem::create_symlink(d / "fifo", d / "link-to-fifo");
    std::filesystem::create_symlink(testing::kEndlessDevice, d / "link-to-zero");
    cases.push_back({"FIFO", d / "fifo"});
    cases.push_back({"link to a FIFO", d / "link-to-fifo"});
    cases.push_back({"link to /dev/zero", d / "link-to-zero"});
    cases.push_back({"socket", d / "socket"});
#endif
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ListFileReader reader(c.file);
        std::string line = "stale";
        EXPECT_FALSE(reader.ReadLine(line));
        EXPECT_TRUE(reader.Failed());
        EXPECT_FALSE(reader.ReadLine(line));
        // The failure outlasts further calls, so it can still be asked for after a later ReadLine.
        EXPECT_TRUE(reader.Failed());
        reader.Close();
    }
}

} // namespace
} // namespace vantorcl
