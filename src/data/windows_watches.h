#pragma once

// The change watch on Windows. A watch holds two requests for changes (ReadDirectoryChangesW,
// overlapped): one on the directory of a file, or on the directory watched, and one on the
// folder names of its parent, so that the directory's own rename or deletion shows. The
// system completes a request by writing its OVERLAPPED, so a check is a read of memory and
// no system call: a load looks at its files once per row. The folders further up are not
// watched: each folder created or removed beside any of them (a temporary folder, a
// download) would count as a change; a rename of one of them is seen by the stat of the next
// operation.
//
// It promises less than inotify: the system completes a request after the writer's call has
// returned, not inside it, so a change made in the last instant before a check may show
// only at a later check; and a request says that something in the directory changed, not
// what, so a change of any name or file in the directory counts for every watch of it.
// Bytes written through a handle still open, or through a mapping, may show only when the
// system updates the directory's entry (at the latest when the writer closes the file). The
// caches stat their files at the start of each operation, so whatever the watch shows late
// is seen by the next operation at the latest. Under Wine, whose server passes changes on at
// a time of its own, a request asked just after a change may be completed by it: a change
// counted twice, never one missed.
//
// A request belongs to the thread that asked it: the system cancels it when that thread
// ends, and the watches holding it count changed from then on (new watches ask again).
//
// Only local fixed disks and RAM disks are watched: a network drive, a UNC path, a removable
// drive, a path through a junction or a symbolic link is not, and its files are proved by
// their stamps.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "data/windows_watch_kernel.h"

namespace vantorcl
{

// The watches of one ChangeWatch; its caller holds the lock.
class WindowsWatches final
{
public:
    explicit WindowsWatches(WatchKernel* kernel);
    ~WindowsWatches();

    WindowsWatches(const WindowsWatches&) = delete;
    WindowsWatches& operator=(const WindowsWatches&) = delete;

    // A new watch's id, or nothing when the path cannot be watched.
    std::optional<std::uint64_t> Add(const std::filesystem::path& path, bool isFile);
    void Remove(std::uint64_t id);
    bool Unchanged(std::uint64_t id);
    void UseKernel(WatchKernel* kernel);

private:
    // One request, shared by the watches of one directory and filter; cancelled when the
    // last of them goes. Once completed it is never asked again: the watches holding it count
    // changed for good, and a new watch gets a new one.
    struct Notification
    {
        std::filesystem::path dir;
        unsigned long filter;
        std::unique_ptr<WatchKernel::Request> request;
    };

    struct Watch
    {
        std::uint64_t id = 0;
        std::vector<std::shared_ptr<Notification>> notifications;
        bool changed = false;
    };

    bool CanWatch(const std::filesystem::path& normal, bool isFile);
    bool IsOnLocalDisk(const std::filesystem::path& normal);
    bool IsPlain(const std::filesystem::path& normal, bool isFile);
    std::optional<Watch> Place(const std::filesystem::path& normal, bool isFile);
    std::shared_ptr<Notification> Notify(const std::filesystem::path& dir, unsigned long filter);
    Watch* Find(std::uint64_t id);
    void Fire(const Notification& notification);
    void Fail();
    void Forget();

    WatchKernel* m_kernel;
    bool m_failed = false; // a wait failed: nothing more is watched on this kernel
    std::uint64_t m_nextId = 1;
    std::vector<Watch> m_watches;
    std::vector<std::weak_ptr<Notification>> m_unfired; // for new watches to share
};

} // namespace vantorcl
