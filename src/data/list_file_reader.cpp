#include "data/list_file_reader.h"

#include <algorithm>

namespace vantorcl
{

namespace
{

// Opens `file` read-only in binary mode, whatever characters its path holds.
std::FILE* OpenForReading(const std::filesystem::path& file)
{
#ifdef _WIN32
    return ::_wfopen(file.c_str(), L"rb");
#else
    return std::fopen(file.c_str(), "rb");
#endif
}

} // namespace

ListFileReader::ListFileReader(const std::filesystem::path& file) : m_file(OpenForReading(file))
{
    m_failed = m_file == nullptr;
    m_atEnd = m_failed;
}

ListFileReader::~ListFileReader()
{
    Close();
}

void ListFileReader::Close()
{
    if (m_file != nullptr)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_atEnd = true;
    m_buffer.clear();
    m_pos = 0;
    m_skipLf = false;
}

bool ListFileReader::Refill()
{
    m_buffer.clear();
    m_pos = 0;
    if (m_file == nullptr || m_atEnd)
    {
        return false;
    }
    m_buffer.resize(kBlockSize);
    const std::size_t got = std::fread(m_buffer.data(), 1, kBlockSize, m_file);
    m_buffer.resize(got);
    // A directory opens fine on some systems and only fails here (EISDIR).
    if (std::ferror(m_file) != 0)
    {
        m_failed = true;
        m_atEnd = true;
        m_buffer.clear();
        return false;
    }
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
            m_pos = m_buffer.size();
            continue;
        }
        m_pos = static_cast<std::size_t>(end - m_buffer.data()) + 1;
        m_skipLf = *end == '\r';
        m_lastEnd = m_skipLf ? LineEnd::kCr : LineEnd::kLf;
        return true;
    }
}

} // namespace vantorcl
