#include "check/console_output.h"

#include <algorithm>
#include <utility>

#include "data/text_decoding.h"

namespace vantorcl::check
{

ConsoleStreamBuffer::ConsoleStreamBuffer(ConsoleSink sink) : m_sink(std::move(sink)) {}

ConsoleStreamBuffer::~ConsoleStreamBuffer()
{
    WritePending(true);
}

ConsoleStreamBuffer::int_type ConsoleStreamBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
    {
        return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    m_pending.push_back(byte);
    if (byte == '\n' && !WritePending(false))
    {
        return traits_type::eof();
    }
    return c;
}

std::streamsize ConsoleStreamBuffer::xsputn(const char* bytes, std::streamsize count)
{
    const std::string_view text(bytes, static_cast<std::size_t>(count));
    m_pending.append(text);
    if (text.find('\n') != std::string_view::npos && !WritePending(false))
    {
        return 0;
    }
    return count;
}

int ConsoleStreamBuffer::sync()
{
    return WritePending(true) ? 0 : -1;
}

bool ConsoleStreamBuffer::WritePending(bool all)
{
    const std::size_t lastLineEnd = m_pending.rfind('\n');
    const std::size_t end = all                                ? m_pending.size()
                            : lastLineEnd == std::string::npos ? 0
                                                               : lastLineEnd + 1;
    std::size_t start = 0;
    while (!m_failed && start < end)
    {
        std::size_t lineEnd = m_pending.find('\n', start);
        lineEnd = lineEnd == std::string::npos || lineEnd >= end ? end : lineEnd + 1;
        m_failed = !WriteText(std::string_view(m_pending).substr(start, lineEnd - start));
        start = lineEnd;
    }
    m_pending.erase(0, end);
    return !m_failed;
}

bool ConsoleStreamBuffer::WriteText(std::string_view bytes)
{
    std::u16string units;
    units.reserve(bytes.size());
    for (const char32_t c : DecodeText(bytes))
    {
        if (c >= 0x10000)
        {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        else
        {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    std::u16string_view rest = units;
    while (!rest.empty())
    {
        std::size_t size = std::min(rest.size(), kChunkUnits);
        if (size < rest.size() && rest[size - 1] >= 0xD800 && rest[size - 1] < 0xDC00)
        {
            --size; // the pair's second half is in the next chunk
        }
        if (!m_sink(rest.substr(0, size)))
        {
            return false;
        }
        rest.remove_prefix(size);
    }
    return true;
}

} // namespace vantorcl::check
