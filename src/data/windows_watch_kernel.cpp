#include "data/windows_watch_kernel.h"

#include <windows.h>

namespace vantorcl
{

namespace
{

// What the system writes into an OVERLAPPED's Internal when it completes a request
// (NTSTATUS; the headers leave out all but the first).
constexpr ULONG_PTR kPending = STATUS_PENDING;
constexpr ULONG_PTR kSuccess = 0x00000000;       // the changes in the buffer
constexpr ULONG_PTR kNotifyEnumDir = 0x0000010C; // more changes than the buffer holds
constexpr ULONG_PTR kNotifyCleanup = 0x0000010B; // the handle was closed
constexpr ULONG_PTR kCancelled = 0xC0000120;     // cancelled: the thread that asked ended
constexpr ULONG_PTR kDeletePending = 0xC0000056; // the directory itself deleted

// Room for a few changes; a request whose changes do not fit completes all the same (with
// kNotifyEnumDir), and the changes themselves are never read.
constexpr DWORD kChangesSize = 1024;

class DirectoryRequest final : public WatchKernel::Request
{
public:
    DirectoryRequest() = default;
    DirectoryRequest(const DirectoryRequest&) = delete;
    DirectoryRequest& operator=(const DirectoryRequest&) = delete;

    // The system may write the OVERLAPPED and the buffer until it has completed the request:
    // both stay until the cancellation is written.
    ~DirectoryRequest() override
    {
        if (m_asked)
        {
            ::CancelIoEx(m_dir, &m_overlapped);
            DWORD got = 0;
            ::GetOverlappedResult(m_dir, &m_overlapped, &got, TRUE);
        }
        if (m_dir != INVALID_HANDLE_VALUE)
        {
            ::CloseHandle(m_dir);
        }
        if (m_overlapped.hEvent != nullptr)
        {
            ::CloseHandle(m_overlapped.hEvent);
        }
    }

    bool Ask(const std::filesystem::path& dir, unsigned long filter)
    {
        m_dir = ::CreateFileW(dir.c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                              nullptr);
        m_overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_asked = m_dir != INVALID_HANDLE_VALUE && m_overlapped.hEvent != nullptr &&
                  ::ReadDirectoryChangesW(m_dir, m_changes, kChangesSize, FALSE, filter, nullptr,
                                          &m_overlapped, nullptr) != FALSE;
        return m_asked;
    }

    // HasOverlappedIoCompleted, and how: the system writes Internal from elsewhere (its
    // completion of the request, in this thread's context or another's), so it is read anew
    // at every look.
    WatchKernel::RequestState State() const override
    {
        const ULONG_PTR status = *static_cast<const volatile ULONG_PTR*>(&m_overlapped.Internal);
        if (status == kPending)
        {
            return WatchKernel::RequestState::Pending;
        }
        const bool heard = status == kSuccess || status == kNotifyEnumDir ||
                           status == kNotifyCleanup || status == kCancelled ||
                           status == kDeletePending;
        return heard ? WatchKernel::RequestState::Changed : WatchKernel::RequestState::Failed;
    }

private:
    HANDLE m_dir = INVALID_HANDLE_VALUE;
    OVERLAPPED m_overlapped{};
    bool m_asked = false;
    alignas(DWORD) unsigned char m_changes[kChangesSize];
};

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

    std::unique_ptr<Request> AskChanges(const std::filesystem::path& dir,
                                        unsigned long filter) override
    {
        auto request = std::make_unique<DirectoryRequest>();
        return request->Ask(dir, filter) ? std::move(request) : nullptr;
    }
};

} // namespace

WatchKernel* SystemWatchKernel()
{
    static WindowsKernel kernel;
    return &kernel;
}

} // namespace vantorcl
