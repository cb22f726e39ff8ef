/*
 * Splits a file into lines ended by CR, LF or CR LF, reading it a block at a time. ReadLine takes
 * bytes at m_pos and calls Refill once the buffer is used up. A failed read also sets m_atEnd, so
 * m_failed tells it from a plain end of file.
 */
#include "data/list_file_reader.h"

#include <algorithm>

namespace vantorcl
{

ListFileReader::ListFileReader(const std::filesystem::path& file) : m_file(RegularFile::Open(file))
{
    m_failed = !m_file;
    m_atEnd = m_failed;
}

ListFileReader::~ListFileReader()
{
    Close();
}

void ListFileReader::Close()
{
    m_file.reset();
    m_atEnd = true;
    m_buffer.clear();
    m_pos = 0;
    m_skipLf = false;
}

bool ListFileReader::Refill()
{
    m_buffer.clear();
    m_pos = 0;
    if (!m_file || m_atEnd)
    {
        return false;
    }
    m_buffer.resize(kBlockSize);
    const std::ptrdiff_t got = m_file->Read(m_buffer.data(), kBlockSize);
    if (got < 0)
    {
        m_failed = true;
        m_atEnd = true;
        m_buffer.clear();
        return false;
    }
    m_buffer.resize(static_cast<std::size_t>(got));
    if (got == 0)
    {
        m_atEnd = true;
        return false;
    }
    return true;
}

bool ListFileReader::ReadLine(std::string& line)
{
    line.clear();
    m_lastEnd = LineEnd::kNone;
    for (;;)
    {
        if (m_pos == m_buffer.size() && !Refill())
        {
            // The last line needs no end; a failed read gives no partial line.
            return !m_failed && !line.empty();
        }
        // The LF of a CR LF may open the next block, so it is dropped here, once a byte is there.
        if (m_skipLf)
        {
            m_skipLf = false;
            if (m_buffer[m_pos] == '\n')
            {
                ++m_pos;
                continue;
            }
        }
        const char* const begin = m_buffer.data() + m_pos;
        const char* const stop = m_buffer.data() + m_buffer.size();
        const char* const end =
            std::find_if(begin, stop, [](char c) { return c == '\r' || c == '\n'; });
        line.append(begin, end);
        if (end == stop)
        {
            // The line may go on in the next block; `line` keeps this part.
            m_pos = m_buffer.size();
            continue;
        }
        m_pos = static_cast<std::size_t>(end - m_buffer.data()) + 1;
        // A CR LF counts as kCr: "a\r\nb" gives "a" now, and the next call skips the LF and gives
        // "b".
        m_skipLf = *end == '\r';
        m_lastEnd = m_skipLf ? LineEnd::kCr : LineEnd::kLf;
        return true;
    }
}

} // namespace vantorcl
