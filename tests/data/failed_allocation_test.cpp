// The caches when memory runs out while a copy is taken. This program replaces operator new,
// so it is a program of its own: once armed, the n-th large allocation fails, wherever it is
// (reading the bytes, parsing them, listing a directory, keeping the entry). Whichever it is,
// the call fails whole and the cache stays usable: the next call gives what the file holds.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "data/file_name_cache.h"
#include "data/profile_cache.h"
#include "data/read_phase.h"
#include "tests/support/temp_dir.h"

namespace
{

// Allocations at least this large count; the test's own small ones never do.
constexpr std::size_t kLarge = std::size_t{64} * 1024;
// Counts down the large allocations while armed (> 0); the one that reaches 0 fails.
long g_countdown = 0;
bool g_failed = false;

} // namespace

void* operator new(std::size_t size)
{
    if (size >= kLarge && g_countdown > 0 && --g_countdown == 0)
    {
        g_failed = true;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace vantorcl
{
namespace
{

// Calls `call` with the `n`-th large allocation failing: true when it did fail, so that a
// larger `n` is worth trying. The failure reaches the caller as std::bad_alloc, or not at all.
template <typename Call> bool FailingAllocation(long n, Call call)
{
    g_failed = false;
    g_countdown = n;
    try
    {
        call();
    }
    catch (const std::bad_alloc&)
    {
        EXPECT_TRUE(g_failed) << "only the failed allocation throws";
    }
    g_countdown = 0;
    return g_failed;
}

// The real files, with a clock that stands still: every copy stays racy, so every read takes
// the file again and compares it with the kept index.
class StillClockAccess final : public profile::FileAccess
{
public:
    std::optional<FileStamp> Stat(const std::filesystem::path& file) override
    {
        return profile::SystemFileAccess().Stat(file);
    }
    bool Read(const std::filesystem::path& file, std::string& bytes, FileStamp& stamp) override
    {
        return profile::SystemFileAccess().Read(file, bytes, stamp);
    }
    std::int64_t NowNs() override { return 0; }
    std::int64_t TimestampTickNs() override { return 0; }
};

// A profile file of many sections, so that its bytes and its index need large allocations.
std::string ManySections(const std::string& value)
{
    std::string text;
    for (int i = 0; i < 20'000; ++i)
    {
        text += "[Game " + std::to_string(i) + "]\npl=" + value + "\n";
    }
    return text;
}

constexpr long kMostAllocations = 200; // far more than a read makes

TEST(FailedAllocation, ProfileCacheKeepsNoHalfMadeIndex)
{
    struct Case
    {
        const char* name;
        const char* before; // the file's value read before the failing read, if any
        const char* during; // the file's value from the failing read on
    };
    const Case cases[] = {
        {"first read of the file", nullptr, "5"},
        {"the same bytes read again", "5", "5"},
        {"a changed file read again", "5", "12"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        long n = 1;
        for (; n <= kMostAllocations; ++n)
        {
            SCOPED_TRACE(n);
            const testing::TempDir dir;
            StillClockAccess access;
            profile::ProfileCache cache(access);
            const std::filesystem::path file = dir.Path() / "rominfo.dat";
            if (c.before != nullptr)
            {
                dir.Write("rominfo.dat", ManySections(c.before));
                ASSERT_EQ(cache.Read("Game 7", "pl", file), c.before);
            }
            dir.Write("rominfo.dat", ManySections(c.during));
            std::string value;
            const bool failed =
                FailingAllocation(n, [&] { value = cache.Read("Game 7", "pl", file); });
            if (!failed)
            {
                EXPECT_EQ(value, c.during);
                break;
            }
            // Twice: the second read takes the first one's copy, or proves it.
            EXPECT_EQ(cache.Read("Game 7", "pl", file), c.during);
            EXPECT_EQ(cache.Read("Game 19999", "pl", file), c.during);
        }
        EXPECT_GT(n, 1) << "a read makes large allocations";
        EXPECT_LE(n, kMostAllocations);
    }
}

// A directory of many names, in memory; the program's files are there in capitals only.
class ManyNames final : public file_names::DirectoryAccess
{
public:
    bool IsRegularFile(const std::filesystem::path& file) override
    {
        return file.filename() == capitals;
    }
    std::optional<FileStamp> StatDirectory(const std::filesystem::path&) override { return stamp; }
    bool ListNames(const std::filesystem::path&, std::vector<std::string>& names) override
    {
        for (int i = 0; i < 10'000; ++i)
        {
            names.push_back("file " + std::to_string(i) + ".dat");
        }
        names.push_back(capitals);
        return true;
    }
    std::int64_t NowNs() override { return 0; } // every listing stays racy
    std::int64_t TimestampTickNs() override { return 0; }

    std::string capitals = "ROMDB.DAT";
    FileStamp stamp{1, 2, 0, 3, 4, 5};
};

TEST(FailedAllocation, FileNameCacheKeepsNoHalfMadeListing)
{
    struct Case
    {
        const char* name;
        const char* before; // the name the directory had before the failing look, if any
        const char* during;
    };
    const Case cases[] = {
        {"first listing", nullptr, "ROMDB.DAT"},
        {"the same names listed again", "ROMDB.DAT", "ROMDB.DAT"},
        {"a changed directory listed again", "ROMDB.DAT", "RomDB.dat"},
    };
    const std::filesystem::path dir = "/program";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        long n = 1;
        for (; n <= kMostAllocations; ++n)
        {
            SCOPED_TRACE(n);
            ManyNames access;
            file_names::FileNameCache cache(access);
            const auto find = [&]
            {
                const ReadOperation operation; // a look of its own, which stats the directory
                return cache.Find(dir, {"romdb.dat"}).front().path.filename().string();
            };
            if (c.before != nullptr)
            {
                access.capitals = c.before;
                ASSERT_EQ(find(), c.before);
            }
            access.capitals = c.during;
            ++access.stamp.mtimeNs;
            std::string found;
            if (!FailingAllocation(n, [&] { found = find(); }))
            {
                EXPECT_EQ(found, c.during);
                break;
            }
            EXPECT_EQ(find(), c.during);
            EXPECT_EQ(find(), c.during);
        }
        EXPECT_GT(n, 1) << "a listing makes large allocations";
        EXPECT_LE(n, kMostAllocations);
    }
}

} // namespace
} // namespace vantorcl
