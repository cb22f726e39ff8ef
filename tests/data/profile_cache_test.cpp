#include "data/profile_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "data/freshness.h"
#include "data/read_phase.h"
#include "tests/support/counting_file_access.h"
#include "tests/support/faulty_watch_kernel.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16le_file.h"
#include "tests/support/wine.h"

namespace vantorcl
{
namespace
{

using profile::ProfileCache;

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kSecond = 1'000 * kMs;
// A fine-grained timestamp: its nanosecond part is no whole second.
constexpr std::int64_t kT = 1'700'000'000 * kSecond + 123'456'789;

// The real files, with a monotonic clock the test sets and, when `stamp` is set, that stamp
// for every file that exists instead of its real one: so an edit can keep "the same stat"
// exactly as an edit within one tick of the timestamp clock does. The clock moves only when
// the test moves it, or by `statTakesNs` and `readTakesNs` with each stat and each read.
class FakeAccess final : public profile::FileAccess
{
public:
    std::optional<FileStamp> Stat(const std::filesystem::path& file) override
    {
        ++stats;
        now += statTakesNs;
        const std::optional<FileStamp> real = profile::SystemFileAccess().Stat(file);
        return real && stamp ? stamp : real;
    }

    bool Read(const std::filesystem::path& file, std::string& bytes, FileStamp& read) override
    {
        ++reads;
        if (failReads || !profile::SystemFileAccess().Read(file, bytes, read))
        {
            return false;
        }
        if (stamp)
        {
            read = *stamp;
        }
        now += readTakesNs;
        return true;
    }

    std::int64_t NowNs() override { return now; }
    std::int64_t TimestampTickNs() override { return tickNs; }

    std::optional<FileStamp> stamp;
    std::int64_t now = 0;
    std::int64_t tickNs = 0;
    std::int64_t statTakesNs = 0;
    std::int64_t readTakesNs = 0;
    bool failReads = false;
    int stats = 0; // what the cache asked of the file system
    int reads = 0;
};

FileStamp StampAt(std::int64_t mtimeNs, std::int64_t ctimeNs)
{
    FileStamp stamp;
    stamp.device = 1;
    stamp.inode = 2;
    stamp.size = 8;
    stamp.mtimeNs = mtimeNs;
    stamp.ctimeNs = ctimeNs;
    return stamp;
}

class ProfileCacheTest : public ::testing::Test
{
protected:
    std::filesystem::path Write(std::string_view bytes) const
    {
        return m_dir.Write("rominfo.dat", bytes);
    }
    std::string Read(ProfileCache& cache) const
    {
        return cache.Read("s", "k", m_dir.Path() / "rominfo.dat");
    }
    // Whether the next read of the file reads its bytes again: it is racy, or changed.
    bool ReadsAgain(ProfileCache& cache)
    {
        const int reads = m_access.reads;
        Read(cache);
        return m_access.reads > reads;
    }

    testing::TempDir m_dir;
    FakeAccess m_access;
};

TEST_F(ProfileCacheTest, RacyIndexSeesAnEditThatKeepsTheStamp)
{
    // The stamp is first seen at 0 ms, the window is 50 ms.
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT, kT);
    Write("[s]\nk=1\n");
    EXPECT_EQ(Read(cache), "1");

    // Same inode, size and times: only the bytes tell.
    Write("[s]\nk=2\n");
    m_access.now = 10 * kMs;
    EXPECT_EQ(Read(cache), "2");

    // Still within the window: read and compared again.
    m_access.now = 50 * kMs;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_EQ(m_access.reads, 3);

    // A read that starts past the window: clean from then on, and no file is read again.
    m_access.now = 50 * kMs + 1;
    EXPECT_EQ(Read(cache), "2");
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(Read(cache), "2");
    }
    EXPECT_EQ(m_access.reads, 4);

    // A clean index trusts the stamp: a change that kept it would go unseen (no real change
    // can keep it once the window has passed) ...
    Write("[s]\nk=3\n");
    EXPECT_EQ(Read(cache), "2");
    // ... and a change of any part of the stamp is seen, and makes the index racy again for
    // a window of its own.
    m_access.stamp->ctimeNs += 1;
    m_access.now = 10 * kSecond;
    EXPECT_EQ(Read(cache), "3");
    Write("[s]\nk=4\n");
    m_access.now = 10 * kSecond + 50 * kMs;
    EXPECT_EQ(Read(cache), "4");
}

TEST_F(ProfileCacheTest, EveryPartOfTheStampCounts)
{
    ProfileCache cache(m_access);
    const FileStamp old = StampAt(kT, kT);
    int value = 0;
    const auto change = [&](auto&& edit)
    {
        ++value;
        Write("[s]\nk=" + std::to_string(value % 10) + "\n");
        m_access.stamp = old;
        edit(*m_access.stamp);
        m_access.now += 10 * kSecond; // every stamp seen long enough to be trusted
        std::string read = Read(cache);
        m_access.now += 10 * kSecond;
        EXPECT_EQ(Read(cache), read);
        EXPECT_FALSE(ReadsAgain(cache));
        return read;
    };
    m_access.stamp = old;
    Write("[s]\nk=0\n");
    EXPECT_EQ(Read(cache), "0");
    EXPECT_EQ(change([](FileStamp& s) { s.device += 1; }), "1");
    EXPECT_EQ(change([](FileStamp& s) { s.inode += 1; }), "2");
    EXPECT_EQ(change([](FileStamp& s) { s.inodeHigh += 1; }), "3");
    EXPECT_EQ(change([](FileStamp& s) { s.size += 1; }), "4");
    EXPECT_EQ(change([](FileStamp& s) { s.mtimeNs += 1; }), "5");
    EXPECT_EQ(change([](FileStamp& s) { s.ctimeNs += 1; }), "6");
    EXPECT_EQ(change([](FileStamp&) {}), "7") << "back to the old stamp is a change as well";
}

TEST_F(ProfileCacheTest, TheWindowCountsFromTheEndOfTheReadThatSawTheStamp)
{
    // Reads take 100 ms: the stamp counts as seen when the first read ends (100 ms), and
    // only a read that starts more than a window after that proves it.
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT, kT);
    m_access.readTakesNs = 100 * kMs;
    Write("[s]\nk=1\n");
    EXPECT_EQ(Read(cache), "1");
    m_access.now = 150 * kMs; // a read from 150 ms to 250 ms: began inside the window
    EXPECT_EQ(Read(cache), "1");
    Write("[s]\nk=2\n");
    m_access.now = 150 * kMs + 1;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_FALSE(ReadsAgain(cache));
}

// An edit that keeps the stamp is seen until the window of that stamp is over, and the first
// read past it proves the stamp: whole-second stamps get the wide window, fine ones 50 ms
// beyond the timestamp tick.
TEST_F(ProfileCacheTest, TheWindowLastsAsLongAsTheStampsGrain)
{
    struct Case
    {
        const char* name;
        std::int64_t stampNs;
        std::int64_t tickNs;
        std::int64_t windowNs;
    };
    const std::int64_t whole = 1'700'000'000 * kSecond;
    const Case cases[] = {
        {"whole seconds", whole, 4 * kMs, 2'500 * kMs},
        {"fine stamps, no tick", kT, 0, 50 * kMs},
        {"fine stamps, a 4 ms tick", kT, 4 * kMs, 54 * kMs},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProfileCache cache(m_access);
        m_access.now = 0;
        m_access.tickNs = c.tickNs;
        m_access.stamp = StampAt(c.stampNs, c.stampNs);
        Write("[s]\nk=1\n");
        EXPECT_EQ(Read(cache), "1");
        Write("[s]\nk=2\n");
        m_access.now = c.windowNs;
        EXPECT_EQ(Read(cache), "2");
        Write("[s]\nk=3\n");
        m_access.now = c.windowNs + 1;
        EXPECT_EQ(Read(cache), "3");
        EXPECT_FALSE(ReadsAgain(cache));
    }
}

TEST_F(ProfileCacheTest, WindowFollowsTheTimestampGrain)
{
    const std::int64_t whole = 1'700'000'000 * kSecond;
    EXPECT_EQ(Freshness::RacyWindowNs(StampAt(whole, whole), 4 * kMs), 2'500 * kMs);
    EXPECT_EQ(Freshness::RacyWindowNs(StampAt(0, 0), 4 * kMs), 2'500 * kMs);
    EXPECT_EQ(Freshness::RacyWindowNs(StampAt(kT, kT), 0), 50 * kMs);
    EXPECT_EQ(Freshness::RacyWindowNs(StampAt(kT, kT), 4 * kMs), 54 * kMs);
    EXPECT_EQ(Freshness::RacyWindowNs(StampAt(whole, kT), 4 * kMs), 54 * kMs);
    EXPECT_EQ(Freshness::RacyWindowNs(StampAt(kT, whole), 4 * kMs), 54 * kMs);
    EXPECT_EQ(Freshness::RacyWindowNs(StampAt(-whole + 1, -whole), 4 * kMs), 54 * kMs);
}

// The file system's clock against this machine's: a file server whose clock runs ahead or
// behind, or a local clock set back after the file was written. The machine's clock is set
// to kT (as if the monotonic clock counted from the same start as the wall clock), the file
// was changed "now" by the file system's clock, which is `offsetNs` off.
TEST(ProfileCacheClockSkew, FreshnessAndCostDoNotDependOnTheOffset)
{
    struct Case
    {
        const char* name;
        std::int64_t offsetNs;
    };
    const Case cases[] = {
        {"file clock in step", 0},
        {"file clock 60 s ahead", 60 * kSecond},
        {"file clock 60 s behind", -60 * kSecond},
        {"file clock an hour behind", -3'600 * kSecond},
    };
    constexpr int kCalls = 20'000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const testing::TempDir dir;
        const auto file = dir.Write("rominfo.dat", "[s]\nk=1\n");
        FakeAccess access;
        access.stamp = StampAt(kT + c.offsetNs, kT + c.offsetNs);
        access.now = kT + 10 * kMs;
        access.tickNs = 4 * kMs;
        // A load: some work between calls, and a whole-file read that takes a while.
        access.statTakesNs = 20'000;
        access.readTakesNs = kMs;
        ProfileCache cache(access);
        EXPECT_EQ(cache.Read("s", "k", file), "1");

        // Inside the window, a rewrite that keeps size and timestamps is seen.
        access.now += 20 * kMs;
        dir.Write("rominfo.dat", "[s]\nk=2\n");
        EXPECT_EQ(cache.Read("s", "k", file), "2");

        // However many calls follow, the file is read again for one window's length only.
        int stale = 0;
        for (int i = 0; i < kCalls; ++i)
        {
            stale += cache.Read("s", "k", file) == "2" ? 0 : 1;
        }
        EXPECT_EQ(stale, 0);
        EXPECT_LE(access.reads, 60) << "54 ms of window at 1 ms a read, and a few more";

        // Clean at last, and still a change of the stamp is seen.
        dir.Write("rominfo.dat", "[s]\nk=3\n");
        access.stamp->ctimeNs += kMs;
        EXPECT_EQ(cache.Read("s", "k", file), "3");
    }
}

TEST_F(ProfileCacheTest, NewStampOverTheSameBytesKeepsTheIndex)
{
    // A touch, or a rewrite with the same bytes: read once more, not parsed.
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT, kT);
    m_access.now = kT + 10 * kSecond;
    Write("[s]\nk=1\n");
    EXPECT_EQ(Read(cache), "1");
    m_access.stamp->mtimeNs += kSecond;
    m_access.stamp->ctimeNs += kSecond;
    EXPECT_EQ(Read(cache), "1");
    EXPECT_EQ(m_access.reads, 2);
}

TEST_F(ProfileCacheTest, RacyUtf16FileComparesItsOwnBytes)
{
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT, kT);
    m_access.now = kT + 10 * kMs;
    Write(testing::Utf16LeFromLatin1("[s]\nk=1\n"));
    EXPECT_EQ(Read(cache), "1");
    Write(testing::Utf16LeFromLatin1("[s]\nk=2\n"));
    EXPECT_EQ(Read(cache), "2");
    EXPECT_EQ(Read(cache), "2");
    m_access.now = kT + kSecond;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_FALSE(ReadsAgain(cache));
    // Clean, its bytes were let go: a new stamp over other bytes is seen.
    Write(testing::Utf16LeFromLatin1("[s]\nk=3\n"));
    m_access.stamp->mtimeNs += 1;
    EXPECT_EQ(Read(cache), "3");
}

TEST_F(ProfileCacheTest, LeastRecentlyUsedFileGoesBeyondTheBound)
{
    ProfileCache cache(m_access, nullptr, 2);
    m_access.stamp = StampAt(kT, kT);
    const auto one = m_dir.Write("one.ini", "[s]\nk=1\n");
    const auto two = m_dir.Write("two.ini", "[s]\nk=2\n");
    const auto three = m_dir.Write("three.ini", "[s]\nk=3\n");
    // Every read long after the one before: a kept index is read once more to prove its
    // stamp, then trusted; an index let go is read anew.
    const auto read = [&](const std::filesystem::path& file)
    {
        m_access.now += 10 * kSecond;
        return cache.Read("s", "k", file);
    };
    EXPECT_EQ(read(one), "1");
    EXPECT_EQ(read(two), "2");
    EXPECT_EQ(read(one), "1");
    EXPECT_EQ(m_access.reads, 3);
    EXPECT_EQ(read(three), "3"); // two goes
    EXPECT_EQ(read(one), "1");
    EXPECT_EQ(m_access.reads, 4) << "one is kept";
    EXPECT_EQ(read(two), "2"); // three goes
    EXPECT_EQ(m_access.reads, 5);
    EXPECT_EQ(read(one), "1");
    EXPECT_EQ(m_access.reads, 5) << "one is kept still";
}

TEST_F(ProfileCacheTest, MissingFileLetsItsIndexGo)
{
    ProfileCache cache(m_access);
    const auto file = Write("[s]\nk=1\n");
    EXPECT_EQ(Read(cache), "1");
    std::filesystem::remove(file);
    EXPECT_EQ(Read(cache), "");
    Write("[s]\nk=2\n");
    EXPECT_EQ(Read(cache), "2");
}

TEST_F(ProfileCacheTest, FailedReadGivesEmptyTextAndNoIndex)
{
    ProfileCache cache(m_access);
    Write("[s]\nk=1\n");
    m_access.failReads = true;
    EXPECT_EQ(Read(cache), "");
    m_access.failReads = false;
    EXPECT_EQ(Read(cache), "1");
}

// The system's reread that proves a kept copy: the file compared block by block with the kept
// bytes, and read only when it holds others.
TEST(ProfileCacheReread, SystemReadsOnlyWhatDiffers)
{
    using Reread = profile::FileAccess::Reread;
    const std::string kept = std::string(40'000, 'x') + "[s]\nk=1\n";
    struct Case
    {
        const char* name;
        std::optional<std::string> file; // nothing: missing
        Reread expected;
    };
    const Case cases[] = {
        {"the same bytes", kept, Reread::Same},
        {"one byte other in the last block", std::string(40'000, 'x') + "[s]\nk=2\n", Reread::Read},
        {"one byte other in the first block", "y" + kept.substr(1), Reread::Read},
        {"longer", kept + "\n", Reread::Read},
        {"shorter", kept.substr(0, kept.size() - 1), Reread::Read},
        {"empty", std::string(), Reread::Read},
        {"missing", std::nullopt, Reread::Unread},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const testing::TempDir dir;
        const auto file = dir.Path() / "rominfo.dat";
        if (c.file)
        {
            dir.Write("rominfo.dat", *c.file);
        }
        std::string bytes;
        FileStamp stamp;
        EXPECT_EQ(profile::SystemFileAccess().ReadUnlessSame(file, kept, bytes, stamp), c.expected);
        EXPECT_EQ(bytes, c.expected == Reread::Read ? *c.file : std::string());
        if (c.expected != Reread::Unread)
        {
            EXPECT_EQ(stamp, profile::SystemFileAccess().Stat(file));
        }
    }
}

TEST_F(ProfileCacheTest, EmptyNamesNeverTouchTheFile)
{
    ProfileCache cache(m_access);
    Write("[s]\nk=1\n");
    EXPECT_EQ(cache.Read("", "k", m_dir.Path() / "rominfo.dat"), "");
    EXPECT_EQ(cache.Read(" \t\v", "k", m_dir.Path() / "rominfo.dat"), "");
    EXPECT_EQ(cache.Read("s", "", m_dir.Path() / "rominfo.dat"), "");
    EXPECT_EQ(cache.Read("s", "\v", m_dir.Path() / "rominfo.dat"), "");
    EXPECT_EQ(m_access.stats, 0);
    EXPECT_EQ(m_access.reads, 0);
}

// The load the reader is built for: 100,000 ROM sections of four keys (about 12 MB), each
// value asked for once, on the real files and clock, just after the file was written. One
// parse; the bytes are read again only while the fresh stamp is racy. (How long it takes is
// the benchmark's business.)
TEST(ProfileCacheLoad, HundredThousandRowsParseOnce)
{
    if (testing::UnderWine())
    {
        GTEST_SKIP() << "400,000 looks at the real file take minutes under Wine";
    }
    const testing::TempDir dir;
    constexpr int kRows = 100'000;
    std::string info;
    info.reserve(13'000'000);
    for (int row = 0; row < kRows; ++row)
    {
        const std::string n = std::to_string(row);
        info += "[Game" + n + "(U)[!]]\r\nMICROCODE=PLYEX 1." + n +
                "\r\npl=3\r\nRS=85%\r\nCOMMENT=\"Runs well; minor glitches in the menus " + n +
                "\"\r\n";
    }
    const auto file = dir.Write("rominfo.dat", info);
    testing::CountingFileAccess access;
    ProfileCache cache(access);
    const char* const keys[] = {"MICROCODE", "pl", "RS", "COMMENT"};
    std::size_t bytes = 0;
    for (int row = 0; row < kRows; ++row)
    {
        const std::string section = "Game" + std::to_string(row) + "(U)[!]";
        for (const char* key : keys)
        {
            bytes += cache.Read(section, key, file).size();
        }
    }
    EXPECT_LT(access.reads, 2'000u);
    EXPECT_GT(bytes, 0u);
    EXPECT_EQ(cache.Read("Game99999(U)[!]", "COMMENT", file),
              "Runs well; minor glitches in the menus 99999");
}

#ifdef __linux__

namespace fs = std::filesystem;

// The program directory `program` inside a temporary one, so that a test can move it away.
// The stamps never change and the clock stands long past every window: only the change watch,
// on the real kernel, can tell a change.
class WatchedProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directory(m_program);
        if (!ChangeWatch(SystemWatchKernel()).WatchDirectory(m_program).IsWatching())
        {
            GTEST_SKIP() << m_program << " is not on a local file system without links";
        }
        m_access.stamp = StampAt(kT, kT);
        m_access.now = 1'000 * kSecond;
    }
    std::string Read(ProfileCache& cache) const { return cache.Read("s", "k", File()); }
    fs::path File() const { return m_program / "rominfo.dat"; }

    testing::TempDir m_dir;
    const fs::path m_program = m_dir.Path() / "program";
    FakeAccess m_access;
};

void Append(const fs::path& file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// Each change, made just before the read: the read sees it, with no stat while nothing changed.
TEST_F(WatchedProfileTest, EveryChangeShowsAtTheNextRead)
{
    struct Case
    {
        const char* name;
        const char* before;
        std::function<void(const fs::path& program, const fs::path& file)> change;
        const char* after;
    };
    const Case cases[] = {
        {"rewritten in place, same size, same stamp", "[s]\nk=1\n",
         [](const fs::path&, const fs::path& file) { testing::WriteFile(file, "[s]\nk=2\n"); },
         "2"},
        {"truncated", "[s]\nk=12\n",
         [](const fs::path&, const fs::path& file) { fs::resize_file(file, 7); }, "1"},
        {"appended to", "[s]\n",
         [](const fs::path&, const fs::path& file) { Append(file, "k=3\n"); }, "3"},
        {"replaced by a rename, as editors save", "[s]\nk=1\n",
         [](const fs::path& program, const fs::path& file)
         {
             testing::WriteFile(program / "rominfo.dat~", "[s]\nk=4\n");
             fs::rename(program / "rominfo.dat~", file);
         },
         "4"},
        {"deleted", "[s]\nk=1\n", [](const fs::path&, const fs::path& file) { fs::remove(file); },
         ""},
        {"deleted and made again", "[s]\nk=1\n",
         [](const fs::path&, const fs::path& file)
         {
             fs::remove(file);
             testing::WriteFile(file, "[s]\nk=5\n");
         },
         "5"},
        {"a hard link's other name written", "[s]\nk=1\n",
         [](const fs::path& program, const fs::path&)
         { testing::WriteFile(program / "other-name", "[s]\nk=6\n"); },
         "6"},
        {"the directory moved away and another put in its place", "[s]\nk=1\n",
         [](const fs::path& program, const fs::path& file)
         {
             fs::rename(program, program.string() + "-old");
             fs::create_directory(program);
             testing::WriteFile(file, "[s]\nk=7\n");
         },
         "7"},
        {"a directory above moved away and another put in its place", "[s]\nk=1\n",
         [](const fs::path& program, const fs::path& file)
         {
             const fs::path above = program.parent_path();
             fs::rename(above, above.string() + "-old");
             fs::create_directories(program);
             testing::WriteFile(file, "[s]\nk=8\n");
         },
         "8"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const testing::TempDir dir;
        const fs::path program = dir.Path() / "above" / "program";
        const fs::path file = program / "rominfo.dat";
        fs::create_directories(program);
        testing::WriteFile(file, c.before);
        fs::create_hard_link(file, program / "other-name");
        ChangeWatch watch(SystemWatchKernel());
        ProfileCache cache(m_access, &watch);
        // One operation: a watched file is stat-ed at its first read only.
        const ReadOperation operation;
        const std::string was = cache.Read("s", "k", file);
        const int stats = m_access.stats;
        EXPECT_EQ(cache.Read("s", "k", file), was);
        EXPECT_EQ(m_access.stats, stats) << "an unchanged watched file needs no stat";

        c.change(program, file);
        EXPECT_EQ(cache.Read("s", "k", file), c.after);
        EXPECT_EQ(cache.Read("s", "k", file), c.after);
    }
}

TEST_F(WatchedProfileTest, OtherFilesOfTheDirectoryChangeNothing)
{
    ChangeWatch watch(SystemWatchKernel());
    ProfileCache cache(m_access, &watch);
    testing::WriteFile(File(), "[s]\nk=1\n");
    const ReadOperation operation;
    EXPECT_EQ(Read(cache), "1");
    testing::WriteFile(m_program / "vantorcl.ini", "[SETTINGS]\n");
    fs::rename(m_program / "vantorcl.ini", m_program / "VANTORCL.INI");
    fs::create_directory(m_program / "saves");
    EXPECT_EQ(Read(cache), "1");
    EXPECT_EQ(m_access.reads, 1);
    EXPECT_EQ(m_access.stats, 1);
    // A touch is a change all the same: the bytes are read, the same, and the index is kept
    // under a new watch.
    fs::last_write_time(File(), fs::last_write_time(File()) - std::chrono::hours(1));
    EXPECT_EQ(Read(cache), "1");
    EXPECT_EQ(m_access.reads, 2);
    EXPECT_EQ(Read(cache), "1");
    EXPECT_EQ(m_access.reads, 2);
    EXPECT_EQ(m_access.stats, 1);
}

// Where the file cannot be watched, its stamp alone proves it: racy at first, so a
// change within the tick is still seen, and trusted once the window is over.
TEST_F(WatchedProfileTest, AFileThatCannotBeWatchedIsProvedByItsStamp)
{
    struct Case
    {
        const char* name;
        void (*fault)(testing::FaultyWatchKernel& kernel);
    };
    const Case cases[] = {
        {"max_user_watches reached", [](testing::FaultyWatchKernel& k) { k.refuseWatches = true; }},
        {"max_user_instances reached",
         [](testing::FaultyWatchKernel& k) { k.refuseDescriptors = true; }},
        {"a network file system",
         [](testing::FaultyWatchKernel& k) { k.fileSystemType = testing::kNfsType; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::FaultyWatchKernel kernel;
        c.fault(kernel);
        ChangeWatch watch(&kernel);
        ProfileCache cache(m_access, &watch);
        // One operation: without a watch each read still asks the stamp.
        const ReadOperation operation;
        testing::WriteFile(File(), "[s]\nk=1\n");
        m_access.now += 10 * kSecond;
        EXPECT_EQ(Read(cache), "1");
        testing::WriteFile(File(), "[s]\nk=2\n");
        m_access.now += 10 * kMs;
        EXPECT_EQ(Read(cache), "2");
        m_access.now += kSecond;
        EXPECT_EQ(Read(cache), "2");
        const int stats = m_access.stats;
        const int reads = m_access.reads;
        EXPECT_EQ(Read(cache), "2");
        EXPECT_EQ(m_access.stats, stats + 1);
        EXPECT_EQ(m_access.reads, reads) << "clean once the window is over";
        EXPECT_FALSE(watch.WatchFile(File()).IsWatching());
    }
}

// A queue that overflowed may have lost any event: every index is read again, each under a
// new watch.
TEST_F(WatchedProfileTest, AnOverflowReadsEveryFileAgain)
{
    testing::FaultyWatchKernel kernel;
    ChangeWatch watch(&kernel);
    ProfileCache cache(m_access, &watch);
    const fs::path other = m_program / "other.dat";
    testing::WriteFile(File(), "[s]\nk=1\n");
    testing::WriteFile(other, "[s]\nk=2\n");
    const ReadOperation operation;
    EXPECT_EQ(Read(cache), "1");
    EXPECT_EQ(cache.Read("s", "k", other), "2");
    kernel.overflows = 1;
    EXPECT_EQ(Read(cache), "1");
    EXPECT_EQ(cache.Read("s", "k", other), "2");
    EXPECT_EQ(m_access.reads, 4);
    EXPECT_EQ(kernel.overflows, 0) << "the overflow was read";
    EXPECT_EQ(Read(cache), "1");
    EXPECT_EQ(cache.Read("s", "k", other), "2");
    EXPECT_EQ(m_access.reads, 4) << "both watched again";
    EXPECT_EQ(m_access.stats, 2);
    // And the new watches see the next change.
    testing::WriteFile(File(), "[s]\nk=3\n");
    EXPECT_EQ(Read(cache), "3");
}

// A descriptor that fails: nothing it watched is trusted, nothing more is watched, and every
// file goes back to its stamp.
TEST_F(WatchedProfileTest, AFailedDescriptorLeavesEveryFileToItsStamp)
{
    testing::FaultyWatchKernel kernel;
    ChangeWatch watch(&kernel);
    ProfileCache cache(m_access, &watch);
    testing::WriteFile(File(), "[s]\nk=1\n");
    const ReadOperation operation;
    EXPECT_EQ(Read(cache), "1");
    kernel.failReads = true;
    testing::WriteFile(File(), "[s]\nk=2\n");
    EXPECT_EQ(Read(cache), "2");
    EXPECT_EQ(kernel.failedReads, 1);
    // Not watched, racy: read again until the window is over, each read stat-ed.
    testing::WriteFile(File(), "[s]\nk=3\n");
    EXPECT_EQ(Read(cache), "3");
    m_access.now += kSecond;
    EXPECT_EQ(Read(cache), "3");
    const int stats = m_access.stats;
    const int reads = m_access.reads;
    EXPECT_EQ(Read(cache), "3");
    EXPECT_EQ(m_access.stats, stats + 1);
    EXPECT_EQ(m_access.reads, reads);
}

#endif // __linux__

} // namespace
} // namespace vantorcl
