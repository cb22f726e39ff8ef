#pragma once

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace vantorcl::check
{

// Where console text goes: a console's own writer, which takes UTF-16 (WriteConsoleW on
// Windows). False when the text could not be written.
using ConsoleSink = std::function<bool(std::u16string_view text)>;

// A stream buffer that turns the report's bytes into console text a line at a time. A console
// window shows bytes in its code page, which holds few of the letters of names; its own writer
// takes characters. Each line is decoded as the viewer decodes a text (valid UTF-8 as UTF-8,
// any other bytes as Windows-1252), so a name shows in the console as it shows in the list.
// Lines are handed on when they end, and what is left when the stream is flushed.
class ConsoleStreamBuffer final : public std::streambuf
{
public:
    // The most UTF-16 units the sink is handed at once (a console takes a few thousand at a
    // time); a pair of surrogates is never parted.
    static constexpr std::size_t kChunkUnits = 8192;

    explicit ConsoleStreamBuffer(ConsoleSink sink);
    ~ConsoleStreamBuffer() override;

    ConsoleStreamBuffer(const ConsoleStreamBuffer&) = delete;
    ConsoleStreamBuffer& operator=(const ConsoleStreamBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    // Hands on the complete lines of m_pending, and with `all` the rest as well.
    bool WritePending(bool all);
    bool WriteText(std::string_view bytes);

    ConsoleSink m_sink;
    std::string m_pending;
    bool m_failed = false;
};

} // namespace vantorcl::check
