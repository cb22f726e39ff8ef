#include "app/out_of_memory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <new>
#include <stdexcept>

namespace
{

// An exception nobody catches reaches the terminate handler from inside its catch.
template <typename Exception> [[noreturn]] void EndWithUncaught(const Exception& thrown)
{
    try
    {
        throw thrown;
    }
    catch (...)
    {
        std::terminate();
    }
}

TEST(OutOfMemoryTest, MemoryRunningOutEndsTheProgramInOneLineWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            vantorcl::EndInOneLineWhenMemoryRunsOut();
            EndWithUncaught(std::bad_alloc());
        },
        testing::ExitedWithCode(1), "vantorcl: out of memory\n$");
}

#ifndef _WIN32
TEST(OutOfMemoryTest, AnyOtherUncaughtExceptionStillAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            vantorcl::EndInOneLineWhenMemoryRunsOut();
            EndWithUncaught(std::runtime_error("a fault of the program"));
        },
        testing::KilledBySignal(SIGABRT), "");
}
#endif

} // namespace
