// vantorcl-check's peak memory, time and report on large and hostile inputs, as a list maker
// runs it: the program itself in a child process, whose peak resident size the system gives
// (wait4). Linux counts in it what the child held before it started the checker, which is this
// program's memory: the inputs are therefore made in a process of their own, and this one
// stays at a few MB. The inputs: a file that is no list at all (random bytes as romdb.dat,
// beside the sample's info and settings files), one line of NUL bytes (a sparse file), names
// and values of 10 MB, a million sections, a UTF-16LE info file of odd size, and a generated
// list of 100,000 ROMs. Each peak is set against the input's largest file. Run by hand:
//
//     build-bench/bench/vantorcl_check_memory [MEGABYTES [CHECKER]]
//
// MEGABYTES of random bytes, 50 (million bytes) by default; CHECKER, another build of
// vantorcl-check to measure (an older one, say), by default the one built beside.
// Linux only (posix_spawn, wait4).

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "bench/generated_program.h"
#include "tests/support/temp_dir.h"

#ifndef VANTORCL_CHECKER
#error "VANTORCL_CHECKER must name the vantorcl-check program"
#endif
#ifndef VANTORCL_SAMPLE_DIR
#error "VANTORCL_SAMPLE_DIR must name the sample data folder"
#endif

extern char** environ;

namespace
{

namespace fs = std::filesystem;

struct Run
{
    int status = -1;
    double seconds = 0;
    long peakKiB = 0;
    std::uintmax_t reportBytes = 0;
};

// Runs `checker` with `args`, its report into `report`.
Run RunChecker(const std::string& checker, const std::vector<std::string>& args,
               const fs::path& report)
{
    std::vector<std::string> argv = {checker};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (std::string& arg : argv)
    {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, pointers[0], &actions, nullptr, pointers.data(), environ) != 0)
    {
        std::perror("vantorcl_check_memory: posix_spawn");
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    run.reportBytes = fs::file_size(report);
    return run;
}

// `bytes` pseudo-random bytes, the same on every run.
void WriteRandomFile(const fs::path& file, std::uintmax_t bytes)
{
    std::mt19937_64 random(27);
    std::ofstream out(file, std::ios::binary);
    std::vector<std::uint64_t> block(8192);
    for (std::uintmax_t written = 0; written < bytes;)
    {
        for (std::uint64_t& word : block)
        {
            word = random();
        }
        const std::uintmax_t size = std::min<std::uintmax_t>(bytes - written, block.size() * 8);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(size));
        written += size;
    }
}

// Runs `make` in a process of its own, so that what it takes is not this program's memory.
void MakeInChild(const std::function<void()>& make)
{
    const pid_t child = fork();
    if (child == 0)
    {
        make();
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::fprintf(stderr, "vantorcl_check_memory: the inputs could not be made\n");
        std::exit(2);
    }
}

// A peak is set against the largest data file of the input: the checker may hold each file
// once, and what it keeps besides must stay within a constant and a small multiple of that.
void Report(const std::string& input, const std::string& options, std::uintmax_t largestBytes,
            const Run& run)
{
    std::printf("| %-34s | %-15s | %7.1f MB | %9.3f MB | %7.1f MB | %5.2f | %6.2f s | %d |\n",
                input.c_str(), options.empty() ? "(none)" : options.c_str(),
                static_cast<double>(largestBytes) / 1e6, static_cast<double>(run.reportBytes) / 1e6,
                static_cast<double>(run.peakKiB) * 1024 / 1e6,
                static_cast<double>(run.peakKiB) * 1024 / static_cast<double>(largestBytes),
                run.seconds, run.status);
    std::fflush(stdout);
}

void CopySample(const fs::path& dir, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        fs::copy_file(fs::path(VANTORCL_SAMPLE_DIR) / name, dir / name);
    }
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One line of `bytes` NUL bytes, as a sparse file: no line end at all.
void WriteNulLine(const fs::path& file, std::uintmax_t bytes)
{
    {
        std::ofstream create(file, std::ios::binary);
    }
    fs::resize_file(file, bytes);
}

// Four list names of 10 MB each and an info file with a heading and a value of 10 MB.
void WriteLongLines(const fs::path& dir)
{
    constexpr std::size_t kLong = 10'000'000;
    std::string list;
    for (const char letter : {'A', 'B', 'C', 'D'})
    {
        list += std::string(kLong, letter) + " (U)\r\n";
    }
    WriteBytes(dir / "romdb.dat", list);
    WriteBytes(dir / "rominfo.dat", "[" + std::string(kLong, 'A') +
                                        "(U)]\r\nMICROCODE=F3D\r\npl=" + std::string(kLong, '9') +
                                        "\r\nRS=1\r\nCOMMENT=" + std::string(kLong, 'c') + "\r\n");
    CopySample(dir, {"vantorcl.ini"});
}

// A million sections, as a real list a hundred times over: every tenth reached by no name,
// every other level left empty, and the info file in UTF-16LE when `utf16` (with an odd last
// byte, which the reader drops).
void WriteManySections(const fs::path& dir, std::size_t sections, bool utf16)
{
    std::string list;
    std::string info;
    char buffer[160];
    for (std::size_t i = 0; i < sections; ++i)
    {
        std::snprintf(buffer, sizeof buffer, "Game %07zu (U)\r\n", i);
        if (i % 10 != 0)
        {
            list += buffer;
        }
        std::snprintf(buffer, sizeof buffer,
                      "[Game%07zu(U)]\r\nMICROCODE=F3D\r\npl=%s\r\nRS=100%%\r\nCOMMENT=\r\n", i,
                      i % 2 == 0 ? "" : "4");
        info += buffer;
    }
    WriteBytes(dir / "romdb.dat", list);
    if (utf16)
    {
        std::string units = "\xFF\xFE";
        units.reserve(2 * info.size() + 3);
        for (const char c : info)
        {
            units.push_back(c);
            units.push_back('\0');
        }
        units.push_back('x');
        info = std::move(units);
    }
    WriteBytes(dir / "rominfo.dat", info);
    CopySample(dir, {"vantorcl.ini"});
}

std::uintmax_t LargestFile(const fs::path& dir)
{
    std::uintmax_t largest = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    {
        largest = std::max(largest, entry.file_size());
    }
    return largest;
}

} // namespace

int main(int argc, char** argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 50.0;
    const auto randomBytes = static_cast<std::uintmax_t>(megabytes * 1e6);
    const std::string checker = argc > 2 ? argv[2] : VANTORCL_CHECKER;
    const vantorcl::testing::TempDir dir("vantorcl-check-memory");
    const fs::path report = dir.Path() / "report";

    struct Input
    {
        std::string label;
        fs::path dir;
        std::vector<std::vector<std::string>> options;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> json = {"--format=json"};
    const std::vector<std::string> all = {"--all"};
    const std::vector<Input> inputs = {
        {std::to_string(static_cast<int>(megabytes)) + " MB random bytes",
         dir.Path() / "random",
         {none, json, {"--summary"}, all}},
        {"16 MB line of NUL bytes", dir.Path() / "nul", {none, json, all}},
        {"4 list lines of 10 MB, 10 MB values", dir.Path() / "long", {none, json, all}},
        {"1,000,000 sections", dir.Path() / "sections", {none, all}},
        {"200,000 sections, UTF-16LE, odd size", dir.Path() / "utf16", {none, all}},
        {"100,000 generated ROMs", dir.Path() / "generated", {none, all}},
    };
    MakeInChild(
        [&]
        {
            for (const Input& input : inputs)
            {
                fs::create_directory(input.dir);
            }
            WriteRandomFile(inputs[0].dir / "romdb.dat", randomBytes);
            CopySample(inputs[0].dir, {"rominfo.dat", "vantorcl.ini"});
            WriteNulLine(inputs[1].dir / "romdb.dat", std::uintmax_t{16} * 1024 * 1024);
            CopySample(inputs[1].dir, {"rominfo.dat", "vantorcl.ini"});
            WriteLongLines(inputs[2].dir);
            WriteManySections(inputs[3].dir, 1'000'000, false);
            WriteManySections(inputs[4].dir, 200'000, true);
            vantorcl::bench::WriteProgramDirectory(
                vantorcl::bench::GenerateProgramFiles(100'000, 1), inputs[5].dir);
        });

    std::printf("| input | options | largest file | report | peak memory | peak / largest | "
                "time | exit |\n|---|---|---|---|---|---|---|---|\n");
    for (const Input& input : inputs)
    {
        const std::uintmax_t largest = LargestFile(input.dir);
        for (const std::vector<std::string>& options : input.options)
        {
            std::vector<std::string> args = options;
            args.push_back(input.dir.string());
            std::string shown;
            for (const std::string& option : options)
            {
                shown += option;
            }
            Report(input.label, shown, largest, RunChecker(checker, args, report));
        }
    }
    return 0;
}
