#include "check/unreadable_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace vantorcl::check
{

namespace
{

std::string SystemText(std::errc error)
{
    return std::make_error_code(error).message();
}

// The system's reason why `file`, a regular file, cannot be opened for reading, or nothing
// when it can.
std::optional<std::string> WhyNotOpened(const std::filesystem::path& file)
{
    errno = 0;
#ifdef _WIN32
    std::FILE* const stream = ::_wfopen(file.c_str(), L"rb");
#else
    std::FILE* const stream = std::fopen(file.c_str(), "rb");
#endif
    if (stream == nullptr)
    {
        const int error = errno;
        return std::generic_category().message(error != 0 ? error : EIO);
    }
    std::fclose(stream);
    return std::nullopt;
}

} // namespace

std::string WhyUnreadable(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
    {
        return SystemText(std::errc::no_such_file_or_directory);
    }
    if (error)
    {
        return error.message();
    }
    if (std::filesystem::is_directory(status))
    {
        return SystemText(std::errc::is_a_directory);
    }
    if (!std::filesystem::is_regular_file(status))
    {
        return "not a regular file";
    }
    return WhyNotOpened(file).value_or("a read failed");
}

std::optional<std::string> WhyNotADirectory(const std::filesystem::path& dir)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(dir, error);
    if (status.type() == std::filesystem::file_type::not_found)
    {
        return SystemText(std::errc::no_such_file_or_directory);
    }
    if (error)
    {
        return error.message();
    }
    if (!std::filesystem::is_directory(status))
    {
        return SystemText(std::errc::not_a_directory);
    }
    return std::nullopt;
}

} // namespace vantorcl::check
