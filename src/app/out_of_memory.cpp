#include "app/out_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace vantorcl
{
namespace
{

[[noreturn]] void EndProgram() noexcept
{
    if (const std::exception_ptr current = std::current_exception())
    {
        try
        {
            std::rethrow_exception(current);
        }
        catch (const std::bad_alloc&)
        {
            // Standard error is unbuffered: the line needs no memory of its own.
            std::fputs("vantorcl: out of memory\n", stderr);
            std::_Exit(1);
        }
        catch (...)
        {
        }
    }
    std::abort();
}

} // namespace

void EndInOneLineWhenMemoryRunsOut()
{
    std::set_terminate(EndProgram);
}

} // namespace vantorcl
