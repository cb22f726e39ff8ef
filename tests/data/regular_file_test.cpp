/*
 * Tests open files, stamp files and read files back, each test in a temporary directory of its
 * own. RegularFile::Open gives an optional that is empty when the path is refused; an open file is
 * read in pieces until Read returns 0, and -1 means it could not read. StampOf takes the stamp by
 * path and Stamp takes it from the open file, and the two must agree. A path that Open refuses
 * gets no stamp either.
 */
#include "data/regular_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/special_files.h"
#include "tests/support/symlinks.h"
#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

// Everything `file` gives, read in pieces of `piece` bytes.
std::string ReadAll(RegularFile& file, std::size_t piece)
{
    std::string all;
    std::string buffer(piece, '\0');
    for (;;)
    {
        const std::ptrdiff_t got = file.Read(buffer.data(), buffer.size());
        // 0 is the end of the file and a negative count a failure. Both end the loop, so a failing
        // file cannot make it run forever; the failure is reported and the caller still gets what
        // was read so far.
        if (got <= 0)
        {
            EXPECT_EQ(got, 0) << "a read failed";
            return all;
        }
        // A read may fill less than the whole buffer, so `got` bytes are taken and what an earlier
        // piece left behind them stays out.
        all.append(buffer, 0, static_cast<std::size_t>(got));
    }
}

TEST(RegularFileTest, ReadsARegularFileThroughALinkToo)
{
    const testing::TempDir dir;
    // The length 12 is given because the text holds a NUL: without it the string would end after
    // "k=v", 8 bytes in. With the 70,000 letters the file has 70,012 bytes, which takes at least
    // 18 reads of 4096 to get through.
    const std::string bytes = std::string("[s]\r\nk=v\0w\r\n", 12) + std::string(70'000, 'x');
    const auto file = dir.Write("rominfo.dat", bytes);
    std::vector<std::filesystem::path> paths = {file};
    if (testing::CanMakeSymlinks())
    {
        paths.push_back(dir.Path() / "link.dat");
        std::filesystem::create_symlink(file, paths.back());
    }
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.string());
        std::optional<RegularFile> open = RegularFile::Open(path);
        ASSERT_TRUE(open);
        EXPECT_EQ(open->Stamp().size, bytes.size());
        EXPECT_EQ(StampOf(path), open->Stamp());
        EXPECT_EQ(ReadAll(*open, 4096), bytes);
        // Read after Close must give -1 and not 0, so that a closed file is not mistaken for one
        // at its end.
        open->Close();
        char c = 0;
        EXPECT_EQ(open->Read(&c, 1), -1) << "closed";
    }
}

TEST(RegularFileTest, MovingHandsTheFileOver)
{
    const testing::TempDir dir;
    const auto file = dir.Write("romdb.dat", "abc");
    std::optional<RegularFile> first = RegularFile::Open(file);
    ASSERT_TRUE(first);
    RegularFile second = std::move(*first);
    char c = 0;
    // The moved-from object holds no file any more and answers like a closed one. The new owner
    // then reads from the start: "ab", then "c", then the end.
    EXPECT_EQ(first->Read(&c, 1), -1);
    EXPECT_EQ(ReadAll(second, 2), "abc");
}

// Nothing but a regular file opens, and nothing waits: a FIFO without a writer, a device
// that never ends, a socket, each also behind a symbolic link.
TEST(RegularFileTest, AnythingElseIsTurnedAwayAtOnce)
{
    const testing::TempDir dir;
    const std::filesystem::path& d = dir.Path();
    struct Case
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    std::vector<Case> cases = {
        {"missing", [](const std::filesystem::path&) {}},
        {"a directory",
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    if (testing::CanMakeSymlinks())
    {
        // The dangling link's target is never created. The link to itself has its bare file name
        // as target, which is resolved in the link's own directory and so leads back to the link.
        const std::vector<Case> links = {
            {"a dangling link", [&](const std::filesystem::path& p)
             { std::filesystem::create_symlink(d / "nowhere", p); }},
            {"a link to itself", [](const std::filesystem::path& p)
             { std::filesystem::create_symlink(p.filename(), p); }},
        };
        cases.insert(cases.end(), links.begin(), links.end());
    }
#if VANTORCL_TEST_SPECIAL_FILES
    // These two are the targets of the links below and must exist before the loop makes those
    // links. Their names cannot clash with case0, case1 and so on.
    testing::MakeFifo(d / "fifo");
    testing::MakeSocket(d / "socket");
    const std::vector<Case> special = {
        {"a FIFO", [](const std::filesystem::path& p) { testing::MakeFifo(p); }},
        {"a link to a FIFO",
         [&](const std::filesystem::path& p) { std::filesystem::create_symlink(d / "fifo", p); }},
        {"a link to /dev/zero", [](const std::filesystem::path& p)
         { std::filesystem::create_symlink(testing::kEndlessDevice, p); }},
        {"a socket", [](const std::filesystem::path& p) { testing::MakeSocket(p); }},
        {"a link to a socket",
         [&](const std::filesystem::path& p) { std::filesystem::create_symlink(d / "socket", p); }},
    };
    cases.insert(cases.end(), special.begin(), special.end());
#endif
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new name for each case, so nothing made for one case is in the way of the next.
        const std::filesystem::path path = d / ("case" + std::to_string(n++));
        c.make(path);
        EXPECT_FALSE(StampOf(path));
        EXPECT_FALSE(RegularFile::Open(path));
    }
}

// Two files of the same size and the same modification time are still two files; a
// modification time put back leaves the change time at the change. So a file replaced by
// another, or edited by a tool that restores its modification time, gets a new stamp.
TEST(RegularFileTest, TheStampTellsFilesAndChangesApart)
{
    const testing::TempDir dir;
    // Both texts are 8 bytes long and differ in one digit, so size cannot tell the files apart;
    // the shared modification time set below takes away the second clue.
    const auto one = dir.Write("one.dat", "[s]\nk=1\n");
    const auto two = dir.Write("two.dat", "[s]\nk=2\n");
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(one, hourAgo);
    std::filesystem::last_write_time(two, hourAgo);
    const std::optional<FileStamp> a = StampOf(one);
    const std::optional<FileStamp> b = StampOf(two);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size, b->size);
    EXPECT_EQ(a->mtimeNs, b->mtimeNs);
    EXPECT_NE(*a, *b);
    // The file's number is held in two parts, and a difference in either is enough to make two
    // files.
    EXPECT_TRUE(a->inode != b->inode || a->inodeHigh != b->inodeHigh);
    // 1,800 s in nanoseconds. The modification time was set back by 3,600 s while the change time
    // stays near now, so the gap is about twice this limit, which leaves room for a coarse clock.
    constexpr std::int64_t kHalfAnHourNs = 1'800'000'000'000;
    EXPECT_GT(a->ctimeNs, a->mtimeNs + kHalfAnHourNs) << "the change time is the system's own";
}

} // namespace
} // namespace vantorcl
