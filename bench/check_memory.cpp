// vantorcl-check's peak memory, time and report on large inputs, as a list maker runs it: the
// program itself in a child process, whose peak resident size the system gives (wait4). Linux
// counts in it what the child held before it started the checker, which is this program's
// memory: the inputs are therefore made in a process of their own, and this one stays at a
// few MB. The inputs: a file that is no list at all (random bytes as romdb.dat, beside the
// sample's info and settings files) and a generated list of 100,000 ROMs. Run by hand:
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

void Report(const char* input, const char* options, std::uintmax_t inputBytes, const Run& run)
{
    std::printf("| %-28s | %-15s | %6.1f MB | %9.3f MB | %7.1f MB | %5.2f | %5.2f s | %d |\n",
                input, options, static_cast<double>(inputBytes) / 1e6,
                static_cast<double>(run.reportBytes) / 1e6,
                static_cast<double>(run.peakKiB) * 1024 / 1e6,
                static_cast<double>(run.peakKiB) * 1024 / static_cast<double>(inputBytes),
                run.seconds, run.status);
}

} // namespace

int main(int argc, char** argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 50.0;
    const auto randomBytes = static_cast<std::uintmax_t>(megabytes * 1e6);
    const std::string checker = argc > 2 ? argv[2] : VANTORCL_CHECKER;
    const vantorcl::testing::TempDir dir("vantorcl-check-memory");
    const fs::path report = dir.Path() / "report";

    const fs::path noList = dir.Path() / "random";
    const fs::path generated = dir.Path() / "generated";
    MakeInChild(
        [&]
        {
            fs::create_directory(noList);
            WriteRandomFile(noList / "romdb.dat", randomBytes);
            for (const char* name : {"rominfo.dat", "vantorcl.ini"})
            {
                fs::copy_file(fs::path(VANTORCL_SAMPLE_DIR) / name, noList / name);
            }
            fs::create_directory(generated);
            vantorcl::bench::WriteProgramDirectory(
                vantorcl::bench::GenerateProgramFiles(100'000, 1), generated);
        });
    const std::uintmax_t generatedBytes =
        fs::file_size(generated / "romdb.dat") + fs::file_size(generated / "rominfo.dat");

    std::printf("| input | options | input | report | peak memory | peak / input | time | "
                "exit |\n|---|---|---|---|---|---|---|---|\n");
    const std::string label = std::to_string(static_cast<int>(megabytes)) + " MB random bytes";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--format=json"}, {"--summary"}, {"--all"}})
    {
        std::vector<std::string> args = options;
        args.push_back(noList.string());
        std::string shown;
        for (const std::string& option : options)
        {
            shown += option;
        }
        Report(label.c_str(), shown.empty() ? "(none)" : shown.c_str(), randomBytes,
               RunChecker(checker, args, report));
    }
    Report("100,000 generated ROMs", "(none)", generatedBytes,
           RunChecker(checker, {generated.string()}, report));
    Report("100,000 generated ROMs", "--all", generatedBytes,
           RunChecker(checker, {"--all", generated.string()}, report));
    return 0;
}
