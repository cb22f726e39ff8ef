// Loads, searches, sorts and the list checker over generated program directories, with the
// baselines the load is judged against: the floor (both files read once, no lookups), the
// same-work floor (both files read whole, one folded index, the same lookups and rows, no
// proof of currency), the stats alone, and a naive reader that parses the info file for
// every value.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "bench/generated_program.h"
#include "check/run_check.h"
#include "data/ascii_case.h"
#include "data/change_watch.h"
#include "data/file_name_cache.h"
#include "data/info_section.h"
#include "data/list_file_reader.h"
#include "data/profile_cache.h"
#include "data/profile_parser.h"
#include "data/program_files.h"
#include "data/regular_file.h"
#include "data/settings.h"
#include "list/column_sort.h"
#include "list/full_load.h"
#include "list/keyword_matcher.h"
#include "list/keyword_search.h"
#include "tests/data/naive_profile_reader.h"
#include "tests/support/counting_file_access.h"
#include "tests/support/faulty_watch_kernel.h"
#include "tests/support/in_memory_list.h"
#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"

namespace vantorcl::bench
{

using testing::InMemoryList;

namespace
{

// One size of program: the same files in two directories, so that what one benchmark
// does to its files (or to the reader's view of them) never leaks into another.
struct Program
{
    ProgramFiles files;
    std::filesystem::path dir;      // old files, read again and again
    std::filesystem::path freshDir; // its info file is rewritten before every load
    std::filesystem::path upperDir; // the files named ROMDB.DAT, ROMINFO.DAT, VANTORCL.INI
};

constexpr std::size_t kSizes[] = {1'000, 10'000, 100'000};

std::vector<std::unique_ptr<Program>>& Programs()
{
    static std::vector<std::unique_ptr<Program>> programs;
    return programs;
}

const Program& ProgramOf(std::size_t rows)
{
    for (const auto& program : Programs())
    {
        if (program->files.rows == rows)
        {
            return *program;
        }
    }
    throw std::logic_error("no program of that size");
}

void MakePrograms(const std::filesystem::path& root)
{
    for (const std::size_t rows : kSizes)
    {
        auto program = std::make_unique<Program>();
        program->files = GenerateProgramFiles(rows, static_cast<std::uint32_t>(rows));
        const std::string name = std::to_string(rows);
        program->dir = root / name;
        program->freshDir = root / (name + "-fresh");
        program->upperDir = root / (name + "-upper");
        for (const auto* dir : {&program->dir, &program->freshDir, &program->upperDir})
        {
            std::filesystem::create_directory(*dir);
            WriteProgramDirectory(program->files, *dir,
                                  dir == &program->upperDir ? FileNameCase::Upper
                                                            : FileNameCase::Exact);
        }
        Programs().push_back(std::move(program));
    }
}

// What the program's reads ask of the files and directories: every load of the run reads
// through these (Run puts them in place), on the system's change watch.
testing::CountingFileAccess& CountedFiles()
{
    static testing::CountingFileAccess files;
    return files;
}

testing::CountingDirectoryAccess& CountedDirectories()
{
    static testing::CountingDirectoryAccess directories;
    return directories;
}

void SetRowCounters(benchmark::State& state, std::size_t rows)
{
    state.counters["rows"] = static_cast<double>(rows);
    // Time per row: the inverse of the rate of rows per second.
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(rows),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// What a benchmark says when LoadInto fails: its figures would be those of another load.
constexpr const char* kLoadFailed = "the load did not give one row per line";

// The viewer's list is sorted, so a load ends with the sort it deferred; RowAt(0) pays it.
bool LoadInto(InMemoryList& list, const std::filesystem::path& dir, std::size_t expectedRows)
{
    testing::RecordingMessages messages;
    LoadAllRoms(list, dir, messages);
    benchmark::DoNotOptimize(list.RowCount() == 0 ? nullptr : &list.RowAt(0));
    return messages.shown.empty() && list.RowCount() == expectedRows;
}

// Loads until the reader trusts the info file's stamp: it does once the same stamp has been
// seen for its racy window (a load then reads no file's bytes), so that what follows is Show
// All on a file the reader knows.
bool LoadUntilTrusted(InMemoryList& list, const std::filesystem::path& dir, std::size_t rows)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        list.ClearItems();
        const std::uint64_t readsBefore = CountedFiles().reads;
        if (!LoadInto(list, dir, rows))
        {
            return false;
        }
        if (attempt > 0 && CountedFiles().reads == readsBefore)
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The whole-file reads of the info file per load, beside the time.
void SetInfoReadCounter(benchmark::State& state, std::uint64_t readsBefore)
{
    const std::uint64_t reads = CountedFiles().reads - readsBefore;
    state.counters["info_reads"] =
        benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
}
// Directories listed per iteration, to show that a name in another case costs no listing
// once the directory's listing is kept.
class ListingCounter
{
public:
    ListingCounter() : m_before(Listings()) {}
    void Set(benchmark::State& state) const
    {
        state.counters["listings"] = benchmark::Counter(static_cast<double>(Listings() - m_before),
                                                        benchmark::Counter::kAvgIterations);
    }

private:
    static std::uint64_t Listings() { return CountedDirectories().listings; }
    std::uint64_t m_before;
};

void LoadFrom(benchmark::State& state, std::size_t rows, const std::filesystem::path& dir)
{
    InMemoryList list;
    list.SetSorted(true);
    if (!LoadUntilTrusted(list, dir, rows))
    {
        state.SkipWithError(kLoadFailed);
        return;
    }
    const std::uint64_t readsBefore = CountedFiles().reads;
    const ListingCounter listings;
    for (auto _ : state)
    {
        state.PauseTiming();
        list.ClearItems();
        state.ResumeTiming();
        if (!LoadInto(list, dir, rows))
        {
            state.SkipWithError(kLoadFailed);
            break;
        }
    }
    SetRowCounters(state, rows);
    SetInfoReadCounter(state, readsBefore);
    listings.Set(state);
}

// The real files and clocks, with every stamp the reader sees altered by `alter`: so a
// benchmark can give the files the times another file system would.
class AlteredStampAccess final : public profile::FileAccess
{
public:
    explicit AlteredStampAccess(void (*alter)(FileStamp& stamp)) : m_alter(alter) {}

    std::optional<FileStamp> Stat(const std::filesystem::path& file) override
    {
        std::optional<FileStamp> stamp = CountedFiles().Stat(file);
        if (stamp)
        {
            m_alter(*stamp);
        }
        return stamp;
    }

    bool Read(const std::filesystem::path& file, std::string& bytes, FileStamp& stamp) override
    {
        const bool read = CountedFiles().Read(file, bytes, stamp);
        m_alter(stamp);
        return read;
    }

    std::int64_t NowNs() override { return profile::SystemFileAccess().NowNs(); }
    std::int64_t TimestampTickNs() override
    {
        return profile::SystemFileAccess().TimestampTickNs();
    }

private:
    void (*m_alter)(FileStamp& stamp);
};

// As a file server whose clock runs a minute ahead of this machine's stamps its files.
void MinuteAhead(FileStamp& stamp)
{
    stamp.mtimeNs += 60 * kNsPerSecond;
    stamp.ctimeNs += 60 * kNsPerSecond;
}

// As a file system that keeps whole seconds only (FAT, some network file systems).
void WholeSeconds(FileStamp& stamp)
{
    stamp.mtimeNs -= stamp.mtimeNs % kNsPerSecond;
    stamp.ctimeNs -= stamp.ctimeNs % kNsPerSecond;
}

void Load(benchmark::State& state, std::size_t rows)
{
    LoadFrom(state, rows, ProgramOf(rows).dir);
}

// The same load as load/N with the info file's times a minute ahead of the local clock.
void LoadClockSkew(benchmark::State& state, std::size_t rows)
{
    AlteredStampAccess access(MinuteAhead);
    const profile::ScopedProfileAccess scoped(access, &SystemChangeWatch());
    Load(state, rows);
}

// The stamps as the file system gives them.
void Unaltered(FileStamp&) {}

// Where the reader's files lie: on this machine's file system, where the change watch proves
// them, or on a network file system (a watch that finds that type), where their stamps must.
enum class FileSystem
{
    Local,
    Network,
};

// The first load of a process (a reader that has never seen the files), with the stamps
// altered by `alter`. Where the files are not watched, the reader cannot trust a stamp before
// it has seen it for longer than its grain, so the load re-reads the info file at every call
// until then: 2.5 s where stamps hold whole seconds.
void LoadFirstSeen(benchmark::State& state, std::size_t rows, void (*alter)(FileStamp& stamp),
                   FileSystem fileSystem)
{
    const Program& program = ProgramOf(rows);
    testing::FaultyWatchKernel networkKernel;
    networkKernel.fileSystemType = testing::kNfsType;
    ChangeWatch networkWatch(&networkKernel);
    ChangeWatch& watch = fileSystem == FileSystem::Local ? SystemChangeWatch() : networkWatch;
    AlteredStampAccess access(alter);
    std::optional<profile::ScopedProfileAccess> scoped;
    std::optional<InMemoryList> list;
    for (auto _ : state)
    {
        scoped.emplace(access, &watch);
        list.emplace();
        list->SetSorted(true);
        if (!LoadInto(*list, program.dir, rows))
        {
            state.SkipWithError(kLoadFailed);
            break;
        }
        state.PauseTiming();
        list.reset();
        scoped.reset(); // the reader and what it knows go with the process
        state.ResumeTiming();
    }
    SetRowCounters(state, rows);
}

// The files in upper case: the load looks at the directory once for both, then reads as usual.
void LoadUpperCaseNames(benchmark::State& state, std::size_t rows)
{
    LoadFrom(state, rows, ProgramOf(rows).upperDir);
}

// One read of the list version, as the hint over the list does at every move of the mouse:
// with the exact name one stat more than the value's own, in upper case a listing kept from
// an earlier read and proved by a stat of the directory.
void SettingsRead(benchmark::State& state, FileNameCase names)
{
    const Program& program = ProgramOf(kSizes[0]);
    const auto& dir = names == FileNameCase::Upper ? program.upperDir : program.dir;
    const ListingCounter listings;
    for (auto _ : state)
    {
        std::string version = ReadListVersion(dir);
        if (version.empty())
        {
            state.SkipWithError("no list version read");
            break;
        }
        benchmark::DoNotOptimize(version);
    }
    listings.Set(state);
}

// The info file was just saved again, byte for byte: its timestamps are too fresh to be
// trusted, so the reader must look at the bytes before reusing what it knows.
void LoadAfterRewrite(benchmark::State& state, std::size_t rows)
{
    const Program& program = ProgramOf(rows);
    const auto infoFile = InfoFilePath(program.freshDir);
    InMemoryList list;
    list.SetSorted(true);
    const std::uint64_t readsBefore = CountedFiles().reads;
    for (auto _ : state)
    {
        state.PauseTiming();
        list.ClearItems();
        testing::WriteFile(infoFile, program.files.info);
        state.ResumeTiming();
        if (!LoadInto(list, program.freshDir, rows))
        {
            state.SkipWithError(kLoadFailed);
            break;
        }
    }
    SetRowCounters(state, rows);
    SetInfoReadCounter(state, readsBefore);
}

struct ChildReport
{
    double seconds = 0;
    long peakGrowthKb = -1; // -1: the peak could not be measured
    int ok = 0;
};

long StatusKb(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
        {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

// The first load of a process that knows nothing of the files yet, with the growth of the
// peak resident set it causes. Runs in a fresh process (the benchmark started again with
// kChildFlag), so no heap left over by earlier benchmarks hides what the load allocates.
ChildReport FirstLoad(const std::filesystem::path& dir, std::size_t rows)
{
    ChildReport report;
    const long before = StatusKb("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    InMemoryList list;
    list.SetSorted(true);
    report.ok = LoadInto(list, dir, rows) ? 1 : 0;
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = StatusKb("VmHWM");
    if (before >= 0 && peak >= 0)
    {
        report.peakGrowthKb = peak - before;
    }
    return report;
}

constexpr std::string_view kChildFlag = "--first-load-child";

// The child's side: argv is kChildFlag, the program directory, the row count and the
// descriptor to write the report to.
int RunFirstLoadChild(char** argv)
{
    const ChildReport report = FirstLoad(argv[2], std::stoul(argv[3]));
    const int fd = std::stoi(argv[4]);
    return write(fd, &report, sizeof report) == sizeof report ? 0 : 1;
}

bool RunFirstLoadInChild(const Program& program, ChildReport& report)
{
    int fds[2];
    if (pipe(fds) != 0)
    {
        return false;
    }
    const std::string dir = program.dir.string();
    const std::string rows = std::to_string(program.files.rows);
    const std::string fd = std::to_string(fds[1]);
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        execl("/proc/self/exe", "vantorcl_bench", kChildFlag.data(), dir.c_str(), rows.c_str(),
              fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const bool received = child > 0 && read(fds[0], &report, sizeof report) == sizeof report;
    close(fds[0]);
    int status = 0;
    const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0;
    return received && exited && report.ok != 0;
}

void LoadFirstInProcess(benchmark::State& state, std::size_t rows)
{
    const Program& program = ProgramOf(rows);
    long peakGrowthKb = 0;
    for (auto _ : state)
    {
        ChildReport report;
        if (!RunFirstLoadInChild(program, report))
        {
            state.SkipWithError("the child's load failed");
            break;
        }
        state.SetIterationTime(report.seconds);
        peakGrowthKb = std::max(peakGrowthKb, report.peakGrowthKb);
    }
    SetRowCounters(state, rows);
    state.counters["peak_MB"] = static_cast<double>(peakGrowthKb) / 1024.0;
}

// `nonAscii`: the keyword with an accented letter, which the names hold in either encoding;
// otherwise the ASCII one.
void Search(benchmark::State& state, std::size_t rows, bool nonAscii)
{
    const Program& program = ProgramOf(rows);
    const std::string_view keyword = nonAscii ? kNonAsciiSearchKeyword : kSearchKeyword;
    const std::size_t matches =
        nonAscii ? program.files.nonAsciiKeywordMatches : program.files.keywordMatches;
    InMemoryList list;
    list.SetSorted(true);
    // The info file known and trusted first, as after the load that opened the window.
    if (!LoadUntilTrusted(list, program.dir, rows))
    {
        state.SkipWithError(kLoadFailed);
        return;
    }
    testing::RecordingMessages messages;
    for (auto _ : state)
    {
        SearchRoms(list, program.dir, keyword, messages);
        benchmark::DoNotOptimize(list.RowCount() == 0 ? nullptr : &list.RowAt(0));
    }
    if (!messages.shown.empty() || list.RowCount() != matches)
    {
        state.SkipWithError("the search did not find the lines with the keyword");
        return;
    }
    SetRowCounters(state, rows);
    state.counters["matches"] = static_cast<double>(list.RowCount());
    state.counters["match_pct"] =
        100.0 * static_cast<double>(list.RowCount()) / static_cast<double>(rows);
}

// The test of every name of the list against the keyword alone, over the names held in
// memory: what the search adds to reading the list file, without the four values read for
// each row it finds, which are most of a search.
void MatchOnly(benchmark::State& state, std::size_t rows, bool nonAscii)
{
    const Program& program = ProgramOf(rows);
    const std::string_view keyword = nonAscii ? kNonAsciiSearchKeyword : kSearchKeyword;
    const std::size_t expected =
        nonAscii ? program.files.nonAsciiKeywordMatches : program.files.keywordMatches;
    std::vector<std::string> names;
    ListFileReader reader(ListFilePath(program.dir));
    std::string line;
    while (reader.ReadLine(line))
    {
        names.push_back(line);
    }
    std::size_t matches = 0;
    for (auto _ : state)
    {
        KeywordMatcher matcher(keyword);
        matches = 0;
        for (const std::string& name : names)
        {
            matches += matcher.Matches(name) ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    if (matches != expected)
    {
        state.SkipWithError("the matcher did not find the lines with the keyword");
        return;
    }
    SetRowCounters(state, rows);
}

// Each click flips the order, so every iteration sorts again.
void Sort(benchmark::State& state, std::size_t rows, std::int32_t column)
{
    const Program& program = ProgramOf(rows);
    InMemoryList list;
    if (!LoadInto(list, program.dir, rows))
    {
        state.SkipWithError(kLoadFailed);
        return;
    }
    for (auto _ : state)
    {
        SortByColumn(list, column);
        benchmark::DoNotOptimize(&list.RowAt(0));
    }
    SetRowCounters(state, rows);
}

// A click on column 5 keeps the key, so the longest texts, the comments, are only sorted
// by a key set directly.
void SortByCommentKey(benchmark::State& state, std::size_t rows)
{
    const Program& program = ProgramOf(rows);
    InMemoryList list;
    if (!LoadInto(list, program.dir, rows))
    {
        state.SkipWithError(kLoadFailed);
        return;
    }
    list.SetSortKey(static_cast<std::int16_t>(Column::Comment));
    list.SetSorted(true);
    for (auto _ : state)
    {
        list.SetSortOrder(list.SortOrder() == 0 ? 1 : 0);
        benchmark::DoNotOptimize(&list.RowAt(0));
    }
    SetRowCounters(state, rows);
}

// The least any load can cost: both files read once, line by line, nothing looked up.
void Floor(benchmark::State& state, std::size_t rows)
{
    const Program& program = ProgramOf(rows);
    for (auto _ : state)
    {
        std::size_t lines = 0;
        std::string line;
        for (const auto& file : {ListFilePath(program.dir), InfoFilePath(program.dir)})
        {
            ListFileReader reader(file);
            while (reader.ReadLine(line))
            {
                ++lines;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
    SetRowCounters(state, rows);
}

// All of `file` in one read of its size.
std::string ReadWhole(const std::filesystem::path& file)
{
    std::string bytes;
    std::optional<RegularFile> open = RegularFile::Open(file);
    if (open)
    {
        bytes.resize(static_cast<std::size_t>(open->Stamp().size));
        const std::ptrdiff_t got = open->Read(bytes.data(), bytes.size());
        bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    }
    return bytes;
}

// Calls `line` with every line of `text`: CR LF, CR and LF end one.
template <class Line> void ForEachLine(std::string_view text, Line&& line)
{
    std::size_t begin = 0;
    while (begin < text.size())
    {
        const std::size_t end = static_cast<std::size_t>(
            std::find_if(text.begin() + static_cast<std::ptrdiff_t>(begin), text.end(),
                         [](char c) { return c == '\r' || c == '\n'; }) -
            text.begin());
        line(text.substr(begin, end - begin));
        begin = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// One index of a profile text's sections and keys without regard to letter case: names are
// places in a folded copy of the text, values places in the text itself; the first section
// of a name wins.
class FoldedProfileIndex final
{
public:
    explicit FoldedProfileIndex(std::string text) : m_text(std::move(text)), m_folded(m_text)
    {
        std::transform(m_folded.begin(), m_folded.end(), m_folded.begin(), AsciiUpper);
        const std::string_view folded = m_folded;
        Section* section = nullptr;
        ForEachLine(
            m_text,
            [&](std::string_view line)
            {
                line = profile::TrimBlanks(line);
                const std::size_t from = static_cast<std::size_t>(line.data() - m_text.data());
                if (line.starts_with('['))
                {
                    const std::size_t close = line.rfind(']');
                    const auto [place, added] = m_sections.try_emplace(
                        folded.substr(from + 1,
                                      (close == std::string_view::npos ? line.size() : close) - 1),
                        Section{static_cast<std::uint32_t>(m_values.size()), 0});
                    section = added ? &place->second : nullptr;
                    return;
                }
                const std::size_t equals = line.find('=');
                if (section == nullptr || equals == std::string_view::npos)
                {
                    return;
                }
                m_values.emplace_back(profile::TrimBlanks(folded.substr(from, equals)),
                                      profile::TrimBlanks(line.substr(equals + 1)));
                ++section->count;
            });
    }

    // The value under the folded `key` in the section of the folded `section`, or nothing.
    std::string_view Find(std::string_view section, std::string_view key) const
    {
        const auto found = m_sections.find(section);
        if (found == m_sections.end())
        {
            return {};
        }
        for (std::uint32_t i = 0; i < found->second.count; ++i)
        {
            const auto& [name, value] = m_values[found->second.first + i];
            if (name == key)
            {
                return value;
            }
        }
        return {};
    }

private:
    struct Section
    {
        std::uint32_t first;
        std::uint32_t count;
    };

    std::string m_text;
    std::string m_folded;
    std::unordered_map<std::string_view, Section> m_sections;
    std::vector<std::pair<std::string_view, std::string_view>> m_values;
};

// The least a load doing the same work can cost: both files read whole, one index of the
// info file's sections and keys folded to upper case, the same four lookups per row and the
// same rows in the same sorted list; only the proof that the info file is still the one
// indexed, and the keeping of the index between calls, are left out.
void SameWorkFloor(benchmark::State& state, std::size_t rows)
{
    const Program& program = ProgramOf(rows);
    std::vector<std::string> keys;
    for (const std::string_view key : kInfoKeys)
    {
        keys.emplace_back(key);
        std::transform(keys.back().begin(), keys.back().end(), keys.back().begin(), AsciiUpper);
    }
    InMemoryList list;
    list.SetSorted(true);
    for (auto _ : state)
    {
        state.PauseTiming();
        list.ClearItems();
        state.ResumeTiming();
        const FoldedProfileIndex index(ReadWhole(InfoFilePath(program.dir)));
        const std::string names = ReadWhole(ListFilePath(program.dir));
        std::string section;
        ForEachLine(names,
                    [&](std::string_view line)
                    {
                        if (line.empty())
                        {
                            return;
                        }
                        const RowId row = list.AddItem(std::string(line));
                        section = InfoSectionFor(line);
                        std::transform(section.begin(), section.end(), section.begin(), AsciiUpper);
                        for (std::size_t i = 0; i < keys.size(); ++i)
                        {
                            list.SetSubItem(row, static_cast<int>(i + 1),
                                            std::string(index.Find(section, keys[i])));
                        }
                    });
        benchmark::DoNotOptimize(&list.RowAt(0));
        if (list.RowCount() != rows)
        {
            state.SkipWithError("the floor did not give one row per line");
            return;
        }
    }
    // The same work: the same rows, value for value, as the load builds.
    InMemoryList loaded;
    loaded.SetSorted(true);
    if (!LoadInto(loaded, program.dir, rows))
    {
        state.SkipWithError(kLoadFailed);
        return;
    }
    for (std::size_t i = 0; i < rows; ++i)
    {
        if (!(list.RowAt(i) == loaded.RowAt(i)))
        {
            state.SkipWithError("the floor's rows are not the load's");
            return;
        }
    }
    SetRowCounters(state, rows);
}

// What the reader's proof of currency alone costs: one stat of the info file per lookup,
// four per row, nothing read or looked up. Where system calls are dear this is most of a
// load.
void StatsOnly(benchmark::State& state, std::size_t rows)
{
    const Program& program = ProgramOf(rows);
    const auto infoFile = InfoFilePath(program.dir);
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < rows * kInfoKeys.size(); ++i)
        {
            benchmark::DoNotOptimize(StampOf(infoFile));
        }
    }
    SetRowCounters(state, rows);
}

// The load as it would be with a reader that knows nothing between calls: the info file is
// read and parsed for every value.
void NaiveLoad(benchmark::State& state, std::size_t rows)
{
    const Program& program = ProgramOf(rows);
    const auto infoFile = InfoFilePath(program.dir);
    InMemoryList list;
    list.SetSorted(true);
    for (auto _ : state)
    {
        state.PauseTiming();
        list.ClearItems();
        state.ResumeTiming();
        ListFileReader reader(ListFilePath(program.dir));
        std::string line;
        while (reader.ReadLine(line))
        {
            if (line.empty())
            {
                continue;
            }
            const RowId row = list.AddItem(line);
            const std::string section = InfoSectionFor(line);
            for (std::size_t i = 0; i < kInfoKeys.size(); ++i)
            {
                list.SetSubItem(row, static_cast<int>(i + 1),
                                testing::NaiveReadProfileValue(section, kInfoKeys[i], infoFile));
            }
        }
        benchmark::DoNotOptimize(&list.RowAt(0));
    }
    SetRowCounters(state, rows);
}

// vantorcl-check over the program directory, as a list maker runs it: the files found, each
// read once, every finding made and the text report written (to memory). The generated lists
// have findings (the ROMs without a section, names that share one), so the report is not
// empty.
void Check(benchmark::State& state, std::size_t rows)
{
    const Program& program = ProgramOf(rows);
    const std::vector<std::string> args = {program.dir.string()};
    std::size_t reportLines = 0;
    for (auto _ : state)
    {
        std::ostringstream out;
        std::ostringstream err;
        const int status = check::RunCheck(args, out, err);
        if (status == check::kExitFailure)
        {
            state.SkipWithError("the checker could not read the list");
            break;
        }
        const std::string report = out.str();
        reportLines = static_cast<std::size_t>(std::count(report.begin(), report.end(), '\n'));
        benchmark::DoNotOptimize(report.data());
    }
    SetRowCounters(state, rows);
    state.counters["findings"] = static_cast<double>(reportLines > 0 ? reportLines - 1 : 0);
}

void Register()
{
    const auto timed = [](benchmark::internal::Benchmark* b)
    { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
    // A 100,000-row load takes about a second: give the loads a few iterations at least.
    const auto load = [&timed](benchmark::internal::Benchmark* b) { timed(b->MinTime(3.0)); };
    for (const std::size_t rows : kSizes)
    {
        timed(benchmark::RegisterBenchmark(("floor/" + std::to_string(rows)).c_str(), Floor, rows));
    }
    for (const std::size_t rows : kSizes)
    {
        load(benchmark::RegisterBenchmark(("same_work_floor/" + std::to_string(rows)).c_str(),
                                          SameWorkFloor, rows));
    }
    for (const std::size_t rows : kSizes)
    {
        timed(benchmark::RegisterBenchmark(("stats_only/" + std::to_string(rows)).c_str(),
                                           StatsOnly, rows));
    }
    timed(benchmark::RegisterBenchmark("naive_load/1000", NaiveLoad, std::size_t{1'000}));
    for (const std::size_t rows : kSizes)
    {
        load(benchmark::RegisterBenchmark(("load/" + std::to_string(rows)).c_str(), Load, rows));
    }
    load(benchmark::RegisterBenchmark("load_clock_skew/100000", LoadClockSkew,
                                      std::size_t{100'000}));
    struct FirstSeen
    {
        const char* name;
        void (*alter)(FileStamp& stamp);
        FileSystem fileSystem;
    };
    for (const FirstSeen& first :
         {FirstSeen{"load_first_fine_stamps/", Unaltered, FileSystem::Local},
          FirstSeen{"load_first_whole_seconds/", WholeSeconds, FileSystem::Local},
          FirstSeen{"load_first_not_local/", Unaltered, FileSystem::Network},
          FirstSeen{"load_first_whole_seconds_not_local/", WholeSeconds, FileSystem::Network}})
    {
        for (const std::size_t rows : kSizes)
        {
            // Seconds each where the window is paid: two iterations tell enough.
            timed(benchmark::RegisterBenchmark((first.name + std::to_string(rows)).c_str(),
                                               LoadFirstSeen, rows, first.alter, first.fileSystem)
                      ->Iterations(2));
        }
    }
    for (const std::size_t rows : {kSizes[0], kSizes[2]})
    {
        load(benchmark::RegisterBenchmark(("load_upper_case_names/" + std::to_string(rows)).c_str(),
                                          LoadUpperCaseNames, rows));
    }
    benchmark::RegisterBenchmark("settings_read/exact", SettingsRead, FileNameCase::Exact);
    benchmark::RegisterBenchmark("settings_read/upper_case", SettingsRead, FileNameCase::Upper);
    for (const std::size_t rows : kSizes)
    {
        benchmark::RegisterBenchmark(("load_first_in_process/" + std::to_string(rows)).c_str(),
                                     LoadFirstInProcess, rows)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0)
            ->UseManualTime();
    }
    for (const std::size_t rows : kSizes)
    {
        load(benchmark::RegisterBenchmark(("load_after_rewrite/" + std::to_string(rows)).c_str(),
                                          LoadAfterRewrite, rows));
    }
    for (const std::size_t rows : kSizes)
    {
        timed(benchmark::RegisterBenchmark(("search/" + std::to_string(rows)).c_str(), Search, rows,
                                           false));
    }
    for (const std::size_t rows : kSizes)
    {
        timed(benchmark::RegisterBenchmark(("search_non_ascii/" + std::to_string(rows)).c_str(),
                                           Search, rows, true));
    }
    for (const bool nonAscii : {false, true})
    {
        timed(benchmark::RegisterBenchmark(
            (nonAscii ? "match_only_non_ascii/100000" : "match_only/100000"), MatchOnly,
            std::size_t{100'000}, nonAscii));
    }
    for (std::int32_t column = 1; column <= 5; ++column)
    {
        timed(benchmark::RegisterBenchmark(("sort/100000/column:" + std::to_string(column)).c_str(),
                                           Sort, std::size_t{100'000}, column));
    }
    timed(benchmark::RegisterBenchmark("sort/100000/comment_key", SortByCommentKey,
                                       std::size_t{100'000}));
    for (const std::size_t rows : kSizes)
    {
        load(benchmark::RegisterBenchmark(("check/" + std::to_string(rows)).c_str(), Check, rows));
    }
}

// Writes the generated program files of a size into a directory, for a measurement of
// another build of the viewer on the same files (bench/windows-load.sh).
constexpr std::string_view kWriteProgramFlag = "--write-program";

int Run(int argc, char** argv)
{
    if (argc == 5 && argv[1] == kChildFlag)
    {
        return RunFirstLoadChild(argv);
    }
    if (argc == 4 && argv[1] == kWriteProgramFlag)
    {
        const std::size_t rows = std::stoul(argv[3]);
        WriteProgramDirectory(GenerateProgramFiles(rows, static_cast<std::uint32_t>(rows)), argv[2],
                              FileNameCase::Exact);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    const testing::TempDir root("vantorcl-bench");
    MakePrograms(root.Path());
    for (const std::size_t rows : kSizes)
    {
        const ProgramFiles& files = ProgramOf(rows).files;
        std::cerr << "program of " << rows << " ROMs: list " << files.list.size() << " bytes, info "
                  << files.info.size() << " bytes, " << files.sections << " sections, "
                  << files.keywordMatches << " names with \"" << kSearchKeyword << "\", "
                  << files.nonAsciiKeywordMatches << " with \"" << kNonAsciiSearchKeyword << "\"\n";
    }
    const profile::ScopedProfileAccess countedFiles(CountedFiles(), &SystemChangeWatch());
    const file_names::ScopedDirectoryAccess countedDirectories(CountedDirectories(),
                                                               &SystemChangeWatch());
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace

} // namespace vantorcl::bench

int main(int argc, char** argv)
{
    // A program directory that cannot be made or written ends the run with its reason.
    try
    {
        return vantorcl::bench::Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::cerr << "vantorcl_bench: " << error.what() << '\n';
        return 1;
    }
}
