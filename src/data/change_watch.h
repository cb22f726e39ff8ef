#pragma once

// Knowing that a data file (or a directory's names) has not changed without asking the file
// system at every read. On Linux the kernel queues an inotify event inside the writer's own
// write, truncate, rename or unlink call, before that call returns; so a read that drains the
// queue and finds nothing about a file knows the file is as it was when its watch was put,
// with no timestamp tick and no clock involved. Where that does not hold (another system, a
// file system that another machine or a user-space server can write, a watch the kernel
// refuses, a lost event) a watch is not had or counts as changed, and the caches prove their
// files by their stamps as before.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorcl
{

// The kernel calls a ChangeWatch makes: SystemWatchKernel() on Linux, a test's own to make
// them fail or to name another file system. None of these throws.
class WatchKernel
{
public:
    virtual ~WatchKernel() = default;

    // A new inotify descriptor, non-blocking and closed on exec; -1 when refused (the
    // user's max_user_instances reached).
    virtual int Open() = 0;

    // Adds `mask` to the watch of `path` (symbolic links followed) on `fd`: the watch
    // descriptor, the same for every path of one inode; -1 when refused (the user's
    // max_user_watches reached, the path missing).
    virtual int AddWatch(int fd, const std::filesystem::path& path, std::uint32_t mask) = 0;

    virtual void RemoveWatch(int fd, int wd) = 0;

    // How many bytes of events are queued on `fd` (FIONREAD: a cheaper call than a read
    // that finds none), -1 when the descriptor fails.
    virtual std::ptrdiff_t QueuedBytes(int fd) = 0;

    // One read of `fd` into `buffer`: the bytes of the whole events read, 0 when none is
    // queued, -1 when the descriptor fails.
    virtual std::ptrdiff_t Read(int fd, char* buffer, std::size_t size) = 0;

    virtual void Close(int fd) = 0;

    // The type of the file system that holds `path` (fstatfs's f_type, symbolic links
    // followed), or nothing when it cannot be examined.
    virtual std::optional<std::uint32_t> FileSystemType(const std::filesystem::path& path) = 0;
};

// The real kernel's inotify, or null where the system has none (Windows: its change
// notifications reach a program after the writer's call has returned, not inside it).
WatchKernel* SystemWatchKernel();

// The watches of the caches on their files and directories, on one inotify descriptor.
// Thread-safe: one mutex, taken inside a cache's own.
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

        // Whether nothing has changed since the watch was put: drains the queued events
        // first, without waiting (one look at the queue when it is empty). False once
        // anything may have changed, for good, and always for an empty handle.
        bool Unchanged() const;

    private:
        friend class ChangeWatch;
        Handle(ChangeWatch* watch, std::uint64_t id) : m_watch(watch), m_id(id) {}
        void Release();

        ChangeWatch* m_watch = nullptr;
        std::uint64_t m_id = 0;
    };

    // What the watch has done, for tests and the benchmark.
    struct Counters
    {
        std::uint64_t watches = 0;   // handles given that watch
        std::uint64_t refused = 0;   // watches not had: not local, a symbolic link, refused
        std::uint64_t drains = 0;    // looks at the queue, and reads of it
        std::uint64_t overflows = 0; // queues that overflowed: every watch counted changed
        std::uint64_t failures = 0;  // descriptors that failed: nothing is watched after
    };

    // On `kernel`, or on nothing (null): then every handle is empty.
    explicit ChangeWatch(WatchKernel* kernel);
    ~ChangeWatch();

    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // A watch on the regular file `file` and on its directory, put before the file's bytes
    // are read: any later change of its bytes, its attributes or the name it is found under
    // (a rename over it, a delete) shows. Empty unless `file` is absolute, no part of it is a
    // symbolic link, and it and its directory lie on a local file system.
    Handle WatchFile(const std::filesystem::path& file);

    // A watch on the names in the directory `dir` (one created, deleted or moved in or out)
    // and on the directory itself, put before it is listed. Empty as WatchFile's is.
    Handle WatchDirectory(const std::filesystem::path& dir);

    // Puts `kernel` in the place of the one watched on: every watch counts as changed.
    void UseKernel(WatchKernel* kernel);

    Counters GetCounters() const;

private:
    struct Watch
    {
        std::uint64_t id = 0;
        int fileWd = -1;              // the file itself; -1 for a directory's watch
        int dirWd = -1;               // its directory, or the directory watched
        std::vector<int> ancestorWds; // every directory above, for its move or delete
        std::string name;             // the file's name in its directory
        bool changed = false;
    };

    Handle Add(const std::filesystem::path& path, bool isFile);
    bool AddWd(const std::filesystem::path& path, std::uint32_t mask, int& wd);
    void ReleaseWd(int wd);
    void Remove(std::uint64_t id);
    bool Unchanged(std::uint64_t id);
    void Drain();
    void Dispatch(int wd, std::uint32_t mask, std::string_view name);
    void ChangeAll();
    void CloseDescriptor();
    Watch* Find(std::uint64_t id);

    mutable std::mutex m_mutex;
    WatchKernel* m_kernel;
    int m_fd = -1;
    bool m_failed = false; // the descriptor failed: nothing more is watched on this kernel
    std::uint64_t m_nextId = 1;
    std::vector<Watch> m_watches;
    std::vector<std::pair<int, int>> m_wdUses; // watch descriptor, watches using it
    Counters m_counters;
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
