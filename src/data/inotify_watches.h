#pragma once

// The change watch on Linux. The kernel queues an inotify event inside the writer's own
// write, truncate, rename or unlink call, before that call returns; so a look that drains the
// queue and finds nothing about a file knows the file is as it was when its watch was put,
// with no timestamp tick and no clock involved. Not seen: a write through a shared mapping
// until the mapping is gone, and a mount over the path; the caches stat their files at the
// start of each operation for those. A watch on a path through a symbolic link would watch
// the link's target while the path may lead elsewhere later, so such a path is not watched,
// and every folder's watch is of the folder itself, never of a link found in its place.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "data/inotify_kernel.h"

namespace vantorcl
{

// The watches of one ChangeWatch on one inotify descriptor; its caller holds the lock.
class InotifyWatches final
{
public:
    explicit InotifyWatches(WatchKernel* kernel);
    ~InotifyWatches();

    InotifyWatches(const InotifyWatches&) = delete;
    InotifyWatches& operator=(const InotifyWatches&) = delete;

    // A new watch's id, or nothing when the path cannot be watched.
    std::optional<std::uint64_t> Add(const std::filesystem::path& path, bool isFile);
    void Remove(std::uint64_t id);
    bool Unchanged(std::uint64_t id);
    void UseKernel(WatchKernel* kernel);

private:
    struct Watch
    {
        std::uint64_t id = 0;
        int fileWd = -1;              // the file itself; -1 for a directory's watch
        int dirWd = -1;               // its directory, or the directory watched
        std::vector<int> ancestorWds; // every directory above, for its move or delete
        bool changed = false;
    };

    bool CanWatch(const std::filesystem::path& path, bool isFile);
    bool OpenDescriptor();
    std::optional<Watch> Place(const std::filesystem::path& normal, bool isFile);
    bool AddWd(const std::filesystem::path& path, std::uint32_t mask, int& wd);
    void ReleaseWds(const Watch& watch);
    void ReleaseWd(int wd);
    Watch* Find(std::uint64_t id);
    void Drain();
    void DispatchAll(const char* events, std::size_t size);
    void Dispatch(int wd, std::string_view name);
    void ChangeAll();
    void Fail();
    void CloseDescriptor();

    WatchKernel* m_kernel;
    int m_fd = -1;
    bool m_failed = false; // the descriptor failed: nothing more is watched on this kernel
    std::uint64_t m_nextId = 1;
    std::vector<Watch> m_watches;
    std::vector<std::pair<int, int>> m_wdUses; // watch descriptor, watches using it
};

} // namespace vantorcl
