#pragma once

#include <memory>
#include <ostream>

#include "check/console_output.h"

namespace vantorcl::check
{

// Windows only. The console writer of `handle` (WriteConsoleW), or nothing when the handle is
// no console (a file, a pipe: GetConsoleMode fails on it).
ConsoleSink WindowsConsoleSink(void* handle);

// The stream the checker writes one of its standard handles through: a console's own writer
// when the handle is a console, else `bytes` (UTF-8, as files and pipes get it).
class StandardOutput final
{
public:
    // `which`: STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
    StandardOutput(unsigned long which, std::ostream& bytes);
    ~StandardOutput();

    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    std::ostream& Stream() { return m_console ? *m_console : m_bytes; }

private:
    std::ostream& m_bytes;
    std::unique_ptr<ConsoleStreamBuffer> m_buffer;
    std::unique_ptr<std::ostream> m_console;
};

} // namespace vantorcl::check
