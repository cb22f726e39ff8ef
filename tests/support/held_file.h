#pragma once

// A file another program holds open without sharing it: Windows then refuses every other
// open of it, for reading too. Windows only: VANTORCL_TEST_HELD_FILES says whether it can be
// made here (POSIX systems have no such lock that an ordinary open obeys).

#include <filesystem>

#ifdef _WIN32
#define VANTORCL_TEST_HELD_FILES 1

namespace vantorcl::testing
{

class HeldWithoutSharing final
{
public:
    // Opens `file` (which must exist) for reading and writing, sharing nothing.
    explicit HeldWithoutSharing(const std::filesystem::path& file);
    ~HeldWithoutSharing();

    HeldWithoutSharing(const HeldWithoutSharing&) = delete;
    HeldWithoutSharing& operator=(const HeldWithoutSharing&) = delete;

private:
    void* m_handle;
};

} // namespace vantorcl::testing

#endif
