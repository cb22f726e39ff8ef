#include "data/regular_file.h"

#include <utility>

namespace vantorcl
{

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, Closed())), m_stamp(other.m_stamp)
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other)
    {
        Close();
        m_handle = std::exchange(other.m_handle, Closed());
        m_stamp = other.m_stamp;
    }
    return *this;
}

RegularFile::~RegularFile()
{
    Close();
}

} // namespace vantorcl
