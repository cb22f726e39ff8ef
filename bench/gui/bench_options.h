#pragma once

// The command-line options of the main-window benchmarks, as a table: each option's name,
// whether a value follows it, and what it sets.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>

namespace vantorcl::bench
{

struct BenchOption
{
    const char* name;
    // Called with the value that follows the name; with nothing for a switch (`takesValue`
    // false).
    std::function<void(const char* value)> set;
    bool takesValue = true;
};

// Sets what the arguments name; an unknown option, or one whose value is missing, ends the
// program with `usage` and status 2.
inline void ParseBenchOptions(int argc, char** argv, std::initializer_list<BenchOption> options,
                              const char* usage)
{
    for (int i = 1; i < argc; ++i)
    {
        const BenchOption* found = nullptr;
        for (const BenchOption& option : options)
        {
            if (std::strcmp(argv[i], option.name) == 0)
            {
                found = &option;
            }
        }
        if (found == nullptr || (found->takesValue && i + 1 >= argc))
        {
            std::fprintf(stderr, "usage: %s %s\n", argv[0], usage);
            std::exit(2);
        }
        found->set(found->takesValue ? argv[++i] : nullptr);
    }
}

} // namespace vantorcl::bench
