#include "data/file_name_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/ascii_case.h"
#include "data/program_file_lookup.h"
#include "tests/support/faulty_watch_kernel.h"
#include "tests/support/temp_dir.h"

namespace vantorcl::file_names
{
namespace
{

namespace fs = std::filesystem;

constexpr std::int64_t kMs = 1'000'000;

// One program directory in memory, with a stamp and a clock the test moves by hand.
class FakeDirectory final : public DirectoryAccess
{
public:
    explicit FakeDirectory(fs::path dir) : m_dir(std::move(dir)) { Change(); }

    bool IsRegularFile(const fs::path& file) override
    {
        if (file.parent_path() != m_dir)
        {
            return false;
        }
        const std::string name = file.filename().string();
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const auto& entry) {
                                         return ignoresCase
                                                    ? EqualIgnoringAsciiCase(entry.first, name)
                                                    : entry.first == name;
                                     });
        return it != entries.end() && it->second;
    }

    std::optional<FileStamp> StatDirectory(const fs::path& dir) override
    {
        ++looks;
        if (dir != m_dir || !exists)
        {
            return std::nullopt;
        }
        return stamp;
    }

    bool ListNames(const fs::path& dir, std::vector<std::string>& names) override
    {
        if (dir != m_dir || !listable)
        {
            return false;
        }
        ++listings;
        // Backwards, so the cache has to put them in order itself.
        std::transform(entries.rbegin(), entries.rend(), std::back_inserter(names),
                       [](const auto& entry) { return entry.first; });
        return true;
    }

    std::int64_t NowNs() override { return now; }
    std::int64_t TimestampTickNs() override { return 0; }

    // A change of the names: the directory's times become now.
    void Change()
    {
        stamp.mtimeNs = now + 1;
        stamp.ctimeNs = now + 1;
    }

    // Name -> whether it is a regular file (else a directory, or a link to nothing).
    std::map<std::string, bool> entries;
    FileStamp stamp{.device = 1, .inode = 2, .size = 4096};
    bool exists = true;
    bool listable = true;
    // A file system that finds a name in any letter case (it then holds one spelling only).
    bool ignoresCase = false;
    std::int64_t now = 1'000'000 * kMs;
    // What the cache asked: looks at the directory (because a name was missing), listings.
    std::uint64_t looks = 0;
    std::uint64_t listings = 0;

private:
    fs::path m_dir;
};

class FileNameCacheTest : public ::testing::Test
{
protected:
    FoundFile Find(std::string_view name) { return m_cache.Find(m_dirPath, {name}).front(); }
    FoundFile At(const char* name, FileNameMatch match) { return {m_dirPath / name, match}; }
    // Long after the directory's stamp was first seen: the next listing that finds the same
    // stamp proves it, and the listings after that are trusted.
    void Settle() { m_dir.now += 1000 * kMs; }
    std::uint64_t Listings() const { return m_dir.listings; }

    const fs::path m_dirPath = fs::path("program");
    FakeDirectory m_dir{m_dirPath};
    FileNameCache m_cache{m_dir};
};

TEST_F(FileNameCacheTest, TheExactNameIsUsedWithoutLookingAtTheDirectory)
{
    m_dir.entries = {{"romdb.dat", true}, {"ROMDB.DAT", true}};
    EXPECT_EQ(Find("romdb.dat"), At("romdb.dat", FileNameMatch::Exact));
    EXPECT_EQ(m_dir.looks, 0U);
}

TEST_F(FileNameCacheTest, TheFirstRegularFileInByteOrderIsChosen)
{
    // A directory of the exact name and one of another case are passed over.
    m_dir.entries = {{"romdb.dat", false},
                     {"ROMDB.DAT", false},
                     {"RomDB.dat", true},
                     {"romDB.dat", true},
                     {"romdb.dat.bak", true}};
    EXPECT_EQ(Find("romdb.dat"), At("RomDB.dat", FileNameMatch::LetterCase));
    Settle();
    EXPECT_EQ(Find("romdb.dat"), At("RomDB.dat", FileNameMatch::LetterCase));
    // Its type is looked at every time, since it can change without the directory
    // changing (the target of a link).
    m_dir.entries["RomDB.dat"] = false;
    EXPECT_EQ(Find("romdb.dat"), At("romDB.dat", FileNameMatch::LetterCase));
    m_dir.entries["romDB.dat"] = false;
    EXPECT_EQ(Find("romdb.dat"), At("romdb.dat", FileNameMatch::Missing));
    EXPECT_EQ(Listings(), 2U);
}

TEST_F(FileNameCacheTest, SeveralNamesFoundTogetherShareOneListing)
{
    m_dir.entries = {{"ROMDB.DAT", true}, {"rominfo.dat", true}, {"RomInfo.dat", true}};
    const std::vector<FoundFile> found =
        m_cache.Find(m_dirPath, {"romdb.dat", "rominfo.dat", "vantorcl.ini"});
    EXPECT_EQ(found, (std::vector<FoundFile>{At("ROMDB.DAT", FileNameMatch::LetterCase),
                                             At("rominfo.dat", FileNameMatch::Exact),
                                             At("vantorcl.ini", FileNameMatch::Missing)}));
    EXPECT_EQ(m_dir.looks, 1U);
    EXPECT_EQ(Listings(), 1U);
}

TEST_F(FileNameCacheTest, AListingIsKeptUntilTheDirectoryStampChanges)
{
    m_dir.entries = {{"ROMDB.DAT", true}};
    EXPECT_EQ(Find("romdb.dat"), At("ROMDB.DAT", FileNameMatch::LetterCase));
    Settle();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Find("romdb.dat"), At("ROMDB.DAT", FileNameMatch::LetterCase));
    }
    EXPECT_EQ(Listings(), 2U);

    struct Case
    {
        const char* name;
        void (*change)(FileStamp& stamp);
    };
    const Case cases[] = {
        {"modification time", [](FileStamp& s) { s.mtimeNs -= 1; }},
        {"change time", [](FileStamp& s) { s.ctimeNs += 1; }},
        {"another directory in its place", [](FileStamp& s) { s.inode += 1; }},
        {"another file system", [](FileStamp& s) { s.device += 1; }},
    };
    std::uint64_t listings = Listings();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dir.entries = {{"romdb.DAT", true}};
        c.change(m_dir.stamp);
        EXPECT_EQ(Find("romdb.dat"), At("romdb.DAT", FileNameMatch::LetterCase));
        EXPECT_EQ(Listings(), ++listings);
        // Back, and trusted again before the next part of the stamp changes.
        m_dir.entries = {{"ROMDB.DAT", true}};
        m_dir.Change();
        EXPECT_EQ(Find("romdb.dat"), At("ROMDB.DAT", FileNameMatch::LetterCase));
        Settle();
        EXPECT_EQ(Find("romdb.dat"), At("ROMDB.DAT", FileNameMatch::LetterCase));
        listings += 2;
        EXPECT_EQ(Find("romdb.dat"), At("ROMDB.DAT", FileNameMatch::LetterCase));
        EXPECT_EQ(Listings(), listings);
    }
}

// A change within the timestamp tick of the listing could keep the stamp, so a listing is
// taken again at every look until its stamp has been seen unchanged for the racy window
// (50 ms beyond the timestamp tick).
TEST_F(FileNameCacheTest, AListingOfADirectoryJustChangedIsNotTrusted)
{
    m_dir.entries = {{"ROMDB.DAT", true}};
    m_dir.now += 10 * kMs;
    EXPECT_EQ(Find("romdb.dat"), At("ROMDB.DAT", FileNameMatch::LetterCase));
    // Renamed in the same tick: the stamp stays, and the next look still sees it.
    m_dir.entries = {{"RomDB.dat", true}};
    m_dir.now += 10 * kMs;
    EXPECT_EQ(Find("romdb.dat"), At("RomDB.dat", FileNameMatch::LetterCase));
    EXPECT_EQ(Listings(), 2U);

    m_dir.now += 50 * kMs; // the stamp was first seen 60 ms ago: this listing is trusted
    EXPECT_EQ(Find("romdb.dat"), At("RomDB.dat", FileNameMatch::LetterCase));
    EXPECT_EQ(Find("romdb.dat"), At("RomDB.dat", FileNameMatch::LetterCase));
    EXPECT_EQ(Listings(), 3U);
}

// Only how long the stamp has been seen counts, never the directory's times against this
// machine's clock: a file server whose clock runs ahead or behind costs no more listings.
TEST_F(FileNameCacheTest, ClockSkewCostsNoListings)
{
    const std::int64_t offsets[] = {60'000 * kMs, -60'000 * kMs};
    for (const std::int64_t offset : offsets)
    {
        SCOPED_TRACE(offset);
        FakeDirectory dir(m_dirPath);
        FileNameCache cache(dir);
        dir.entries = {{"ROMDB.DAT", true}};
        dir.stamp.mtimeNs = dir.now + offset + 1;
        dir.stamp.ctimeNs = dir.now + offset + 1;
        EXPECT_EQ(cache.Find(m_dirPath, {"romdb.dat"}).front().path, m_dirPath / "ROMDB.DAT");
        // Renamed inside the window, the stamp kept: still seen.
        dir.entries = {{"RomDB.dat", true}};
        dir.now += 10 * kMs;
        EXPECT_EQ(cache.Find(m_dirPath, {"romdb.dat"}).front().path, m_dirPath / "RomDB.dat");
        for (int i = 0; i < 1'000; ++i)
        {
            dir.now += kMs;
            EXPECT_EQ(cache.Find(m_dirPath, {"romdb.dat"}).front().path, m_dirPath / "RomDB.dat");
        }
        EXPECT_LE(dir.listings, 60U);
    }
}

TEST_F(FileNameCacheTest, ADirectoryThatCannotBeListedFindsOnlyTheExactName)
{
    m_dir.entries = {{"ROMDB.DAT", true}};
    Settle();
    m_dir.exists = false;
    EXPECT_EQ(Find("romdb.dat"), At("romdb.dat", FileNameMatch::Missing));
    m_dir.exists = true;
    m_dir.listable = false;
    EXPECT_EQ(Find("romdb.dat"), At("romdb.dat", FileNameMatch::Missing));
    // Nothing was kept from the failures.
    m_dir.listable = true;
    EXPECT_EQ(Find("romdb.dat"), At("ROMDB.DAT", FileNameMatch::LetterCase));
    EXPECT_EQ(Listings(), 1U);
    // And a directory gone after a listing is not read from the old one.
    m_dir.exists = false;
    EXPECT_EQ(Find("romdb.dat"), At("romdb.dat", FileNameMatch::Missing));

    // The checker, too, finds the exact name in a directory it may not list.
    m_dir.exists = true;
    m_dir.entries = {{"romdb.dat", true}, {"ROMDB.DAT", true}};
    m_dir.listable = false;
    m_dir.Change();
    const FileNameCandidates seen = m_cache.Examine(m_dirPath, "romdb.dat");
    EXPECT_EQ(seen.chosen, At("romdb.dat", FileNameMatch::Exact));
    EXPECT_EQ(seen.names, std::vector<std::string>{"romdb.dat"});
}

TEST_F(FileNameCacheTest, ExamineListsEveryRegularCandidateEvenBesideTheExactName)
{
    m_dir.entries = {{"romdb.dat", true},
                     {"ROMDB.DAT", true},
                     {"RomDB.dat", false},
                     {"romDB.dat", true},
                     {"romdb.dat ", true}};
    const FileNameCandidates seen = m_cache.Examine(m_dirPath, "romdb.dat");
    EXPECT_EQ(seen.chosen, At("romdb.dat", FileNameMatch::Exact));
    EXPECT_EQ(seen.names, (std::vector<std::string>{"ROMDB.DAT", "romDB.dat", "romdb.dat"}));
    EXPECT_TRUE(seen.Ambiguous());
    EXPECT_FALSE(seen.FoundByLetterCase());

    m_dir.entries.erase("romdb.dat");
    m_dir.Change();
    const FileNameCandidates after = m_cache.Examine(m_dirPath, "romdb.dat");
    EXPECT_EQ(after.chosen, At("ROMDB.DAT", FileNameMatch::LetterCase));
    EXPECT_EQ(after.chosen, Find("romdb.dat"));
    EXPECT_TRUE(after.FoundByLetterCase());
}

// Where the file system itself ignores letter case (as some do on POSIX systems), the exact
// name opens the file of another spelling: the reads take it as exact, and the checker sees
// the one file there is, not two.
TEST_F(FileNameCacheTest, AFileSystemThatIgnoresCaseGivesOneFileUnderTheExactName)
{
    m_dir.ignoresCase = true;
    m_dir.entries = {{"ROMDB.DAT", true}};
    Settle();
    EXPECT_EQ(Find("romdb.dat"), At("romdb.dat", FileNameMatch::Exact));
    const FileNameCandidates seen = m_cache.Examine(m_dirPath, "romdb.dat");
    EXPECT_EQ(seen.chosen, At("romdb.dat", FileNameMatch::Exact));
    EXPECT_EQ(seen.names, std::vector<std::string>{"ROMDB.DAT"});
    EXPECT_FALSE(seen.Ambiguous());
}

TEST_F(FileNameCacheTest, TheCacheKeepsItsFewDirectoriesAndForgetsTheOldest)
{
    FakeDirectory other("other");
    other.entries = {{"ROMDB.DAT", true}};
    // One cache over two fake directories: each answers for its own path only.
    struct Both final : DirectoryAccess
    {
        FakeDirectory& a;
        FakeDirectory& b;
        Both(FakeDirectory& a, FakeDirectory& b) : a(a), b(b) {}
        DirectoryAccess& For(const fs::path& p) { return p.begin()->string() == "other" ? b : a; }
        bool IsRegularFile(const fs::path& f) override { return For(f).IsRegularFile(f); }
        std::optional<FileStamp> StatDirectory(const fs::path& d) override
        {
            return For(d).StatDirectory(d);
        }
        bool ListNames(const fs::path& d, std::vector<std::string>& n) override
        {
            return For(d).ListNames(d, n);
        }
        std::int64_t NowNs() override { return a.now; }
        std::int64_t TimestampTickNs() override { return 0; }
    } both(m_dir, other);
    m_dir.entries = {{"ROMDB.DAT", true}};
    other.stamp = m_dir.stamp;

    const auto listingsWithRoomFor = [&](std::size_t capacity)
    {
        FileNameCache cache(both, nullptr, capacity);
        const std::uint64_t before = m_dir.listings + other.listings;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(cache.Find(m_dirPath, {"romdb.dat"}).front().path, m_dirPath / "ROMDB.DAT");
            EXPECT_EQ(cache.Find("other", {"romdb.dat"}).front().path,
                      fs::path("other") / "ROMDB.DAT");
            Settle();
        }
        return m_dir.listings + other.listings - before;
    };
    // With room for one, each directory pushes the other's listing out: every look lists.
    EXPECT_EQ(listingsWithRoomFor(1), 6U);
    // With room for both, each is listed once, and once more to prove its stamp.
    EXPECT_EQ(listingsWithRoomFor(2), 4U);
}

#ifdef __linux__

// The real directory, with a stamp that never changes and a clock long past every window: only
// the change watch, on the real kernel, can tell that its names changed.
class FixedStampDirectory final : public DirectoryAccess
{
public:
    bool IsRegularFile(const fs::path& file) override
    {
        return SystemDirectoryAccess().IsRegularFile(file);
    }
    std::optional<FileStamp> StatDirectory(const fs::path& dir) override
    {
        ++stats;
        return SystemDirectoryAccess().StatDirectory(dir) ? std::optional(FileStamp{})
                                                          : std::nullopt;
    }
    bool ListNames(const fs::path& dir, std::vector<std::string>& names) override
    {
        ++listings;
        return SystemDirectoryAccess().ListNames(dir, names);
    }
    std::int64_t NowNs() override { return now += 1'000'000 * kMs; }
    std::int64_t TimestampTickNs() override { return 0; }

    std::int64_t now = 0;
    int stats = 0;
    int listings = 0;
};

// Each change of the names, made just before the look: the look sees it.
TEST(WatchedFileNames, EveryChangeOfTheNamesShowsAtTheNextLook)
{
    struct Case
    {
        const char* name;
        void (*change)(const fs::path& dir);
        const char* found;
    };
    const Case cases[] = {
        {"renamed to another letter case",
         [](const fs::path& d) { fs::rename(d / "RomInfo.DAT", d / "ROMINFO.DAT"); },
         "ROMINFO.DAT"},
        {"a name that comes first in byte order made",
         [](const fs::path& d) { testing::WriteFile(d / "ROMINFO.dat", ""); }, "ROMINFO.dat"},
        {"the name chosen deleted", [](const fs::path& d) { fs::remove(d / "RomInfo.DAT"); },
         "rominfo.dAT"},
        {"the directory moved away and another put in its place",
         [](const fs::path& d)
         {
             fs::rename(d, d.string() + "-old");
             fs::create_directory(d);
             testing::WriteFile(d / "rominfo.DAT", "");
         },
         "rominfo.DAT"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const testing::TempDir temp;
        const fs::path dir = temp.Path() / "program";
        fs::create_directory(dir);
        testing::WriteFile(dir / "RomInfo.DAT", "");
        testing::WriteFile(dir / "rominfo.dAT", "");
        FixedStampDirectory access;
        ChangeWatch watch(SystemWatchKernel());
        if (!watch.WatchDirectory(dir).IsWatching())
        {
            GTEST_SKIP() << dir << " is not on a local file system without links";
        }
        FileNameCache cache(access, &watch);
        // One operation: the directory is stat-ed at its first look only.
        const ReadOperation operation;
        EXPECT_EQ(cache.Find(dir, {"rominfo.dat"}).front().path, dir / "RomInfo.DAT");
        EXPECT_EQ(cache.Find(dir, {"rominfo.dat"}).front().path, dir / "RomInfo.DAT");
        EXPECT_EQ(access.stats, 1) << "an unchanged watched directory needs no stat";

        c.change(dir);
        const FoundFile found = cache.Find(dir, {"rominfo.dat"}).front();
        EXPECT_EQ(found.path, dir / c.found);
        EXPECT_EQ(cache.Examine(dir, "rominfo.dat").chosen, found);
    }
}

// A directory on a network file system is proved by its stamp: the first listing is not
// trusted at once.
TEST(WatchedFileNames, ADirectoryThatCannotBeWatchedIsProvedByItsStamp)
{
    const testing::TempDir temp;
    testing::WriteFile(temp.Path() / "ROMINFO.DAT", "");
    FixedStampDirectory access;
    testing::FaultyWatchKernel kernel;
    kernel.fileSystemType = testing::kNfsType;
    ChangeWatch watch(&kernel);
    FileNameCache cache(access, &watch);
    const ReadOperation operation;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(cache.Find(temp.Path(), {"rominfo.dat"}).front().path,
                  temp.Path() / "ROMINFO.DAT");
    }
    EXPECT_EQ(access.listings, 2);
    EXPECT_EQ(access.stats, 3) << "no watch: every look asks the stamp";
    EXPECT_FALSE(watch.WatchDirectory(temp.Path()).IsWatching());
}

#endif // __linux__

TEST(EqualIgnoringAsciiCase, FoldsOnlyTheAsciiLetters)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"romdb.dat", "ROMDB.DAT", true},
        {"VantorCL.ini", "vANTORcl.INI", true},
        {"", "", true},
        {"romdb.dat", "romdb.dat ", false},
        {"romdb.dat", "romdb.da", false},
        // Pairs 0x20 apart that are no letters, and 8-bit letters, stay apart.
        {"@[\\]^_", "`{|}~\x7f", false},
        {"\xC4", "\xE4", false},
        {"Caf\xC9", "caf\xC9", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal);
        EXPECT_EQ(EqualIgnoringAsciiCase(c.b, c.a), c.equal);
    }
}

} // namespace
} // namespace vantorcl::file_names
