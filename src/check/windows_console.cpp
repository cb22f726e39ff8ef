#include "check/windows_console.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <utility>

namespace vantorcl::check
{

ConsoleSink WindowsConsoleSink(void* handle)
{
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || ::GetConsoleMode(handle, &mode) == 0)
    {
        return nullptr;
    }
    return [handle](std::u16string_view text)
    {
        static_assert(sizeof(wchar_t) == sizeof(char16_t));
        while (!text.empty())
        {
            DWORD written = 0;
            if (::WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(text.data()),
                                static_cast<DWORD>(text.size()), &written, nullptr) == 0 ||
                written == 0)
            {
                return false;
            }
            text.remove_prefix(std::min<std::size_t>(written, text.size()));
        }
        return true;
    };
}

StandardOutput::StandardOutput(unsigned long which, std::ostream& bytes) : m_bytes(bytes)
{
    if (ConsoleSink sink = WindowsConsoleSink(::GetStdHandle(which)))
    {
        m_buffer = std::make_unique<ConsoleStreamBuffer>(std::move(sink));
        m_console = std::make_unique<std::ostream>(m_buffer.get());
    }
}

StandardOutput::~StandardOutput()
{
    if (m_console)
    {
        m_console->flush();
    }
}

} // namespace vantorcl::check
