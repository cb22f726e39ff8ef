#pragma once

// Knowing that a data file (or a directory's names) has not changed without opening it at
// every read: the system is asked one cheap question instead (has any event come for what
// this watch holds?). What each system promises is said beside its watches
// (inotify_watches.h, windows_watches.h). Where the promise does not hold (a file system
// that another machine or a user-space server can write, a path through a link, a watch the
// system refuses, a lost event, a failed request) a watch is not had or counts as changed, and
// the caches prove their files by their stamps.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

#ifdef _WIN32
#include "data/windows_watch_kernel.h"
#else
#include "data/inotify_kernel.h"
#endif

namespace vantorcl
{

#ifdef _WIN32
class WindowsWatches;
using SystemWatches = WindowsWatches;
#else
class InotifyWatches;
using SystemWatches = InotifyWatches;
#endif

// The watches of the caches on their files and directories, on one kernel. Thread-safe: one
// mutex, taken inside a cache's own.
class ChangeWatch final
{
public:
    // One watch, kept by a cache beside what it read; move-only, removed when it goes. An
    // empty one (the default) watches nothing and never proves anything unchanged.
    class Handle final
    {
    public:
        Handle() = default;
        Handle(Handle&& other) noexcept;
        Handle& operator=(Handle&& other) noexcept;
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        ~Handle();

        bool IsWatching() const { return m_watch != nullptr; }

        // Whether nothing has changed since the watch was put: looks, without waiting,
        // whether anything came (a system call on Linux, a read of memory on Windows).
        // False once anything may have changed, for good, and always for an empty handle.
        bool Unchanged() const;

    private:
        friend class ChangeWatch;
        Handle(ChangeWatch* watch, std::uint64_t id) : m_watch(watch), m_id(id) {}
        void Release();

        ChangeWatch* m_watch = nullptr;
        std::uint64_t m_id = 0;
    };

    // On `kernel`, or on nothing (null): then every handle is empty.
    explicit ChangeWatch(WatchKernel* kernel);
    ~ChangeWatch();

    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // A watch on the regular file `file` and on its directory, put before the file's bytes
    // are read: any later change of its bytes, its attributes or the name it is found under
    // (a rename over it, a delete) shows. Empty unless `file` is absolute, no part of it is a
    // symbolic link (or a junction), and it lies on a local disk.
    Handle WatchFile(const std::filesystem::path& file);

    // A watch on the names in the directory `dir` (one created, deleted or moved in or out)
    // and on the directory itself, put before it is listed. Empty as WatchFile's is.
    Handle WatchDirectory(const std::filesystem::path& dir);

    // Puts `kernel` in the place of the one watched on: every watch counts as changed.
    void UseKernel(WatchKernel* kernel);

private:
    Handle Add(const std::filesystem::path& path, bool isFile);

    std::mutex m_mutex;
    std::unique_ptr<SystemWatches> m_watches;
};

// The watch the process's caches use, on SystemWatchKernel().
ChangeWatch& SystemChangeWatch();

// While it lives, SystemChangeWatch() watches on `kernel`: so a test can make the whole
// program's watches fail. One at a time.
class ScopedWatchKernel final
{
public:
    explicit ScopedWatchKernel(WatchKernel& kernel);
    ~ScopedWatchKernel();

    ScopedWatchKernel(const ScopedWatchKernel&) = delete;
    ScopedWatchKernel& operator=(const ScopedWatchKernel&) = delete;
};

} // namespace vantorcl
