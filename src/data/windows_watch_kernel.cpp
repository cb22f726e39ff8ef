#include "data/windows_watch_kernel.h"

#include <windows.h>

namespace vantorcl
{

namespace
{

class WindowsKernel final : public WatchKernel
{
public:
    unsigned DriveType(const std::filesystem::path& root) override
    {
        return ::GetDriveTypeW(root.c_str());
    }

    std::optional<unsigned long> Attributes(const std::filesystem::path& path) override
    {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        return attributes == INVALID_FILE_ATTRIBUTES ? std::nullopt
                                                     : std::optional<unsigned long>(attributes);
    }

    Notification FindFirstChange(const std::filesystem::path& dir, unsigned long filter) override
    {
        const HANDLE handle = ::FindFirstChangeNotificationW(dir.c_str(), FALSE, filter);
        return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }

    void CloseChange(Notification notification) override
    {
        ::FindCloseChangeNotification(notification);
    }

    unsigned long WaitAny(const Notification* notifications, unsigned long count) override
    {
        return ::WaitForMultipleObjects(count, notifications, FALSE, 0);
    }
};

} // namespace

WatchKernel* SystemWatchKernel()
{
    static WindowsKernel kernel;
    return &kernel;
}

} // namespace vantorcl
