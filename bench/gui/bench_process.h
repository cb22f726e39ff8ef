#pragma once

// What the main-window benchmarks share about their own process.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantorcl::bench
{

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1.
inline long StatusKiB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
    {
        return -1;
    }
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
    {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
        {
            value = std::strtol(line + length + 1, nullptr, 10);
        }
    }
    std::fclose(status);
    return value;
}

// Ends the benchmark with a failure when what it drives is not in the state it expects.
inline void Check(bool ok, const char* what)
{
    if (!ok)
    {
        std::fprintf(stderr, "unexpected state: %s\n", what);
        std::exit(1);
    }
}

// The platform QT_QPA_PLATFORM names, or offscreen when it names none. Before the application.
inline void UseOffscreenUnlessTold()
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
}

} // namespace vantorcl::bench
