/*
 * Holds a file open with a share mode of 0 for as long as the object lives.
 */
#include "tests/support/held_file.h"

#if VANTORCL_TEST_HELD_FILES

#include <stdexcept>

#include <windows.h>

namespace vantorcl::testing
{

HeldWithoutSharing::HeldWithoutSharing(const std::filesystem::path& file)
    : m_handle(::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr))
{
    // CreateFileW reports failure by this value, not by null. Throwing here means the destructor
    // does not run on it.
    if (m_handle == INVALID_HANDLE_VALUE)
    {
        throw std::runtime_error("cannot hold " + file.string());
    }
}

HeldWithoutSharing::~HeldWithoutSharing()
{
    ::CloseHandle(m_handle);
}

} // namespace vantorcl::testing

#endif
