// The checker when memory runs out: one line that says so, and the status of a failure, never
// an abort. A program of its own, as it replaces operator new: once armed, the first
// allocation of at least kLarge bytes fails, as it does on a machine without that memory.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>

#include "check/run_check.h"
#include "tests/support/temp_dir.h"

namespace
{

constexpr std::size_t kLarge = std::size_t{4} * 1024 * 1024;
std::atomic<bool> g_armed{false};
std::atomic<int> g_failed{0};

} // namespace

void* operator new(std::size_t size)
{
    if (size >= kLarge && g_armed.exchange(false))
    {
        ++g_failed;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace vantorcl::check
{
namespace
{

TEST(OutOfMemoryTest, SaysSoInOneLineAndFails)
{
    struct Case
    {
        const char* name;
        const char* largeFile; // made of kLarge bytes, the other files small
        const char* format;
    };
    const Case cases[] = {
        {"the list file", "romdb.dat", "--format=text"},
        {"the info file", "rominfo.dat", "--format=text"},
        {"the settings file, in JSON", "vantorcl.ini", "--format=json"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vantorcl::testing::TempDir dir;
        dir.Write("romdb.dat", "Alpha\r\n");
        dir.Write("rominfo.dat", "[Alpha]\r\nMICROCODE=M\r\npl=0\r\nRS=1%\r\nCOMMENT=c\r\n");
        dir.Write("vantorcl.ini", "[SETTINGS]\r\nclversion=2\r\nfirstime=0\r\n");
        // Lines of text, so that whatever reads the file holds it in one large block.
        std::string large;
        while (large.size() < kLarge)
        {
            large += "[Alpha]\r\nAlpha=1\r\n";
        }
        dir.Write(c.largeFile, large);

        std::ostringstream out;
        std::ostringstream err;
        g_failed = 0;
        g_armed = true;
        const int status = RunCheck({c.format, dir.Path().string()}, out, err);
        g_armed = false;
        EXPECT_EQ(g_failed, 1) << "no allocation of the file's size was made";
        EXPECT_EQ(status, kExitFailure);
        EXPECT_EQ(err.str(),
                  "vantorcl-check: out of memory: the files are too large to be checked here\n");
    }
}

} // namespace
} // namespace vantorcl::check
