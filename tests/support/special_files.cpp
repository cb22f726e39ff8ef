/*
 * Makes a FIFO or a socket file at a given path and throws std::runtime_error when the system
 * refuses.
 */
#include "tests/support/special_files.h"

#if VANTORCL_TEST_SPECIAL_FILES

#include <cstring>
#include <stdexcept>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantorcl::testing
{

void MakeFifo(const std::filesystem::path& path)
{
    if (::mkfifo(path.c_str(), 0600) != 0)
    {
        throw std::runtime_error("cannot make the FIFO " + path.string());
    }
}

void MakeSocket(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // A name of exactly this size is refused too, as it would leave no room for the ending zero
    // byte.
    if (name.size() >= sizeof address.sun_path)
    {
        throw std::runtime_error("socket path too long: " + name);
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind is what creates the file, and it is skipped when there is no descriptor.
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closed before the throw below, so a failed bind leaks no descriptor.
    if (fd >= 0)
    {
        ::close(fd);
    }
    if (!bound)
    {
        throw std::runtime_error("cannot make the socket " + name);
    }
}

} // namespace vantorcl::testing

#endif
