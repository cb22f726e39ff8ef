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

// What the system says of `path`: its status, or why it has none (it is missing, or cannot
// be examined).
struct Examined
{
    std::filesystem::file_status status;
    std::optional<std::string> why;
};

Examined Examine(const std::filesystem::path& path)
{
    std::error_code error;
    Examined examined{std::filesystem::status(path, error), std::nullopt};
    if (examined.status.type() == std::filesystem::file_type::not_found)
    {
        examined.why = SystemText(std::errc::no_such_file_or_directory);
    }
    else if (error)
    {
        examined.why = error.message();
    }
    return examined;
}

} // namespace

std::string WhyUnreadable(const std::filesystem::path& file)
{
    const Examined examined = Examine(file);
    if (examined.why)
    {
        return *examined.why;
    }
    if (std::filesystem::is_directory(examined.status))
    {
        return SystemText(std::errc::is_a_directory);
    }
    if (!std::filesystem::is_regular_file(examined.status))
    {
        return "not a regular file";
    }
    return WhyNotOpened(file).value_or("a read failed");
}

std::optional<std::string> WhyNotADirectory(const std::filesystem::path& dir)
{
    const Examined examined = Examine(dir);
    if (examined.why)
    {
        return examined.why;
    }
    if (!std::filesystem::is_directory(examined.status))
    {
        return SystemText(std::errc::not_a_directory);
    }
    return std::nullopt;
}

} // namespace vantorcl::check
