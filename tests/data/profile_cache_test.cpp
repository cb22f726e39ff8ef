#include "data/profile_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace vantorcl
{
namespace
{

using profile::FileStamp;
using profile::ProfileCache;

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kSecond = 1'000 * kMs;
// A fine-grained timestamp: its nanosecond part is no whole second.
constexpr std::int64_t kT = 1'700'000'000 * kSecond + 123'456'789;

// The real files, with a clock the test sets and, when `stamp` is set, that stamp for every
// file that exists instead of its real one: so an edit can keep "the same stat" exactly as an
// edit within one tick of the timestamp clock does.
class FakeAccess final : public profile::FileAccess
{
public:
    std::optional<FileStamp> Stat(const std::filesystem::path& file) override
    {
        ++stats;
        const std::optional<FileStamp> real = profile::SystemFileAccess().Stat(file);
        return real && stamp ? stamp : real;
    }

    bool Read(const std::filesystem::path& file, std::string& bytes, FileStamp& read) override
    {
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
    std::int64_t ClockLagNs() override { return lagNs; }

    std::optional<FileStamp> stamp;
    std::int64_t now = 0;
    std::int64_t lagNs = 0;
    std::int64_t readTakesNs = 0;
    bool failReads = false;
    int stats = 0;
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
    bool IsRacy(const ProfileCache& cache) const
    {
        return cache.IsRacy(m_dir.Path() / "rominfo.dat");
    }

    testing::TempDir m_dir;
    FakeAccess m_access;
};

TEST_F(ProfileCacheTest, RacyIndexSeesAnEditThatKeepsTheStamp)
{
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT, kT);
    Write("[s]\nk=1\n");
    m_access.now = kT + 10 * kMs;
    EXPECT_EQ(Read(cache), "1");
    EXPECT_TRUE(IsRacy(cache));

    // Same inode, size and times: only the bytes tell.
    Write("[s]\nk=2\n");
    m_access.now = kT + 20 * kMs;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_EQ(cache.GetCounters().parses, 2u);

    // Unchanged bytes: read and compared, not parsed again; still within the margin.
    m_access.now = kT + 50 * kMs;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_TRUE(IsRacy(cache));
    EXPECT_EQ(cache.GetCounters().parses, 2u);
    EXPECT_EQ(cache.GetCounters().reuses, 1u);
    EXPECT_EQ(cache.GetCounters().reads, 3u);

    // Past the margin at the read: clean from then on, and no file is read again.
    m_access.now = kT + 50 * kMs + 1;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_FALSE(IsRacy(cache));
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ(Read(cache), "2");
    }
    EXPECT_EQ(cache.GetCounters().reads, 4u);
    EXPECT_EQ(cache.GetCounters().parses, 2u);

    // A clean index trusts the stamp: a change that kept it would go unseen (no real change
    // can keep it once the margin has passed) ...
    Write("[s]\nk=3\n");
    EXPECT_EQ(Read(cache), "2");
    // ... and a change of any part of the stamp is seen.
    m_access.stamp->ctimeNs += 1;
    EXPECT_EQ(Read(cache), "3");
}

TEST_F(ProfileCacheTest, EveryPartOfTheStampCounts)
{
    ProfileCache cache(m_access);
    const FileStamp old = StampAt(kT, kT);
    m_access.now = kT + 10 * kSecond;
    int value = 0;
    const auto change = [&](auto&& edit)
    {
        ++value;
        Write("[s]\nk=" + std::to_string(value % 10) + "\n");
        m_access.stamp = old;
        edit(*m_access.stamp);
        return Read(cache);
    };
    m_access.stamp = old;
    Write("[s]\nk=0\n");
    EXPECT_EQ(Read(cache), "0");
    EXPECT_EQ(change([](FileStamp& s) { s.device += 1; }), "1");
    EXPECT_EQ(change([](FileStamp& s) { s.inode += 1; }), "2");
    EXPECT_EQ(change([](FileStamp& s) { s.size += 1; }), "3");
    EXPECT_EQ(change([](FileStamp& s) { s.mtimeNs += 1; }), "4");
    EXPECT_EQ(change([](FileStamp& s) { s.ctimeNs += 1; }), "5");
    EXPECT_EQ(change([](FileStamp&) {}), "6") << "back to the old stamp is a change as well";
}

TEST_F(ProfileCacheTest, TheTimeOfTheReadIsTakenBeforeTheBytes)
{
    // A read that takes 100 ms: the change 10 ms before it began is still racy.
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT, kT);
    m_access.now = kT + 10 * kMs;
    m_access.readTakesNs = 100 * kMs;
    Write("[s]\nk=1\n");
    EXPECT_EQ(Read(cache), "1");
    EXPECT_TRUE(IsRacy(cache));
}

TEST_F(ProfileCacheTest, WholeSecondStampsGetTheWideMargin)
{
    ProfileCache cache(m_access);
    const std::int64_t t = 1'700'000'000 * kSecond;
    m_access.stamp = StampAt(t, t);
    Write("[s]\nk=1\n");
    m_access.now = t + 2 * kSecond;
    EXPECT_EQ(Read(cache), "1");
    EXPECT_TRUE(IsRacy(cache));
    Write("[s]\nk=2\n");
    m_access.now = t + 2'500 * kMs;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_TRUE(IsRacy(cache));
    m_access.now = t + 2'500 * kMs + 1;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_FALSE(IsRacy(cache));
}

TEST_F(ProfileCacheTest, MarginFollowsTheTimestampGrain)
{
    const std::int64_t whole = 1'700'000'000 * kSecond;
    EXPECT_EQ(ProfileCache::RacyMarginNs(StampAt(whole, whole), 4 * kMs), 2'500 * kMs);
    EXPECT_EQ(ProfileCache::RacyMarginNs(StampAt(kT, kT), 0), 50 * kMs);
    EXPECT_EQ(ProfileCache::RacyMarginNs(StampAt(kT, kT), 4 * kMs), 54 * kMs);
    EXPECT_EQ(ProfileCache::RacyMarginNs(StampAt(whole, kT), 4 * kMs), 54 * kMs);
    EXPECT_EQ(ProfileCache::RacyMarginNs(StampAt(kT, whole), 4 * kMs), 54 * kMs);
}

TEST_F(ProfileCacheTest, ClockLagWidensTheMargin)
{
    ProfileCache cache(m_access);
    m_access.lagNs = 4 * kMs;
    m_access.stamp = StampAt(kT, kT);
    Write("[s]\nk=1\n");
    m_access.now = kT + 54 * kMs;
    EXPECT_EQ(Read(cache), "1");
    EXPECT_TRUE(IsRacy(cache));
    m_access.now = kT + 54 * kMs + 1;
    EXPECT_EQ(Read(cache), "1");
    EXPECT_FALSE(IsRacy(cache));
}

TEST_F(ProfileCacheTest, FutureChangeTimeStaysRacy)
{
    // A clock out of step (a network share): the file says it changed an hour from now.
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT + 3'600 * kSecond, kT + 3'600 * kSecond);
    m_access.now = kT;
    Write("[s]\nk=1\n");
    EXPECT_EQ(Read(cache), "1");
    m_access.now = kT + 10 * kSecond;
    EXPECT_EQ(Read(cache), "1");
    EXPECT_TRUE(IsRacy(cache));
    Write("[s]\nk=2\n");
    EXPECT_EQ(Read(cache), "2");
    m_access.now = kT + 3'601 * kSecond;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_FALSE(IsRacy(cache));
}

TEST_F(ProfileCacheTest, FutureModificationTimeAloneIsTrusted)
{
    // A copy that kept a modification time from a machine whose clock ran ahead, changed
    // long ago by this system's clock: the stamp is trusted, the file read once.
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT + 3'600 * kSecond, kT - 3'600 * kSecond);
    m_access.now = kT;
    Write("[s]\nk=1\n");
    for (int i = 0; i < 1'000; ++i)
    {
        ASSERT_EQ(Read(cache), "1");
    }
    EXPECT_FALSE(IsRacy(cache));
    EXPECT_EQ(cache.GetCounters().reads, 1u);
}

TEST_F(ProfileCacheTest, RecentChangeTimeIsRacy)
{
    // An old modification time put back (as a copy or an archive restores it), changed now.
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT - 86'400 * kSecond, kT);
    m_access.now = kT + 10 * kMs;
    Write("[s]\nk=1\n");
    EXPECT_EQ(Read(cache), "1");
    EXPECT_TRUE(IsRacy(cache));
    Write("[s]\nk=2\n");
    EXPECT_EQ(Read(cache), "2");
}

TEST_F(ProfileCacheTest, OldStampIsTrustedAtOnce)
{
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT, kT);
    m_access.now = kT + 10 * kSecond;
    Write("[s]\nk=1\n");
    for (int i = 0; i < 10'000; ++i)
    {
        ASSERT_EQ(Read(cache), "1");
    }
    const ProfileCache::Counters counters = cache.GetCounters();
    EXPECT_EQ(counters.calls, 10'000u);
    EXPECT_EQ(counters.reads, 1u);
    EXPECT_EQ(counters.parses, 1u);
    EXPECT_EQ(m_access.stats, 10'000);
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
    EXPECT_EQ(cache.GetCounters().reads, 2u);
    EXPECT_EQ(cache.GetCounters().parses, 1u);
    EXPECT_EQ(cache.GetCounters().reuses, 1u);
}

TEST_F(ProfileCacheTest, RacyUtf16FileComparesItsOwnBytes)
{
    const auto utf16 = [](std::string_view ascii)
    {
        std::string bytes = "\xFF\xFE";
        for (const char c : ascii)
        {
            bytes += c;
            bytes += '\0';
        }
        return bytes;
    };
    ProfileCache cache(m_access);
    m_access.stamp = StampAt(kT, kT);
    m_access.now = kT + 10 * kMs;
    Write(utf16("[s]\nk=1\n"));
    EXPECT_EQ(Read(cache), "1");
    Write(utf16("[s]\nk=2\n"));
    EXPECT_EQ(Read(cache), "2");
    EXPECT_EQ(Read(cache), "2");
    EXPECT_EQ(cache.GetCounters().parses, 2u);
    m_access.now = kT + kSecond;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_FALSE(IsRacy(cache));
    // Clean, its bytes were let go: a new stamp over the same bytes parses them again.
    m_access.stamp->mtimeNs += 1;
    EXPECT_EQ(Read(cache), "2");
    EXPECT_EQ(cache.GetCounters().parses, 3u);
}

TEST_F(ProfileCacheTest, LeastRecentlyUsedFileGoesBeyondTheBound)
{
    ProfileCache cache(m_access, 2);
    m_access.now = kT + 10 * kSecond;
    m_access.stamp = StampAt(kT, kT);
    const auto one = m_dir.Write("one.ini", "[s]\nk=1\n");
    const auto two = m_dir.Write("two.ini", "[s]\nk=2\n");
    const auto three = m_dir.Write("three.ini", "[s]\nk=3\n");
    EXPECT_EQ(cache.Read("s", "k", one), "1");
    EXPECT_EQ(cache.Read("s", "k", two), "2");
    EXPECT_EQ(cache.Read("s", "k", one), "1");
    EXPECT_EQ(cache.Read("s", "k", three), "3"); // two goes
    EXPECT_EQ(cache.FileCount(), 2u);
    EXPECT_EQ(cache.GetCounters().parses, 3u);
    EXPECT_EQ(cache.Read("s", "k", one), "1");
    EXPECT_EQ(cache.GetCounters().parses, 3u);
    EXPECT_EQ(cache.Read("s", "k", two), "2");
    EXPECT_EQ(cache.GetCounters().parses, 4u);
    EXPECT_EQ(cache.FileCount(), 2u);
}

TEST_F(ProfileCacheTest, MissingFileLetsItsIndexGo)
{
    ProfileCache cache(m_access);
    const auto file = Write("[s]\nk=1\n");
    EXPECT_EQ(Read(cache), "1");
    EXPECT_EQ(cache.FileCount(), 1u);
    std::filesystem::remove(file);
    EXPECT_EQ(Read(cache), "");
    EXPECT_EQ(cache.FileCount(), 0u);
}

TEST_F(ProfileCacheTest, FailedReadGivesEmptyTextAndNoIndex)
{
    ProfileCache cache(m_access);
    Write("[s]\nk=1\n");
    m_access.failReads = true;
    EXPECT_EQ(Read(cache), "");
    EXPECT_EQ(cache.FileCount(), 0u);
    m_access.failReads = false;
    EXPECT_EQ(Read(cache), "1");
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
    EXPECT_EQ(cache.GetCounters().calls, 0u);
}

// The load the reader is built for: 100,000 ROM sections of four keys (about 12 MB), each
// value asked for once, on the real files and clock, just after the file was written. One
// parse; the bytes are read again only while the fresh file is racy.
TEST(ProfileCacheLoad, HundredThousandRowsParseOnce)
{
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
    ProfileCache cache(profile::SystemFileAccess());
    const char* const keys[] = {"MICROCODE", "pl", "RS", "COMMENT"};
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int row = 0; row < kRows; ++row)
    {
        const std::string section = "Game" + std::to_string(row) + "(U)[!]";
        for (const char* key : keys)
        {
            bytes += cache.Read(section, key, file).size();
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::printf("400,000 reads in %.3f s (%llu file reads)\n", seconds,
                static_cast<unsigned long long>(cache.GetCounters().reads));
    EXPECT_EQ(cache.GetCounters().calls, 4u * kRows);
    EXPECT_EQ(cache.GetCounters().parses, 1u);
    EXPECT_LT(cache.GetCounters().reads, 2'000u);
    EXPECT_GT(bytes, 0u);
    EXPECT_LT(seconds, 60.0) << "far from linear";
    EXPECT_EQ(cache.Read("Game99999(U)[!]", "COMMENT", file),
              "Runs well; minor glitches in the menus 99999");
}

} // namespace
} // namespace vantorcl
