#include "data/change_watch.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "data/local_file_systems.h"

#ifdef __linux__
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <unistd.h>
#endif

namespace vantorcl
{

namespace
{

#ifdef __linux__

// What shows a change of a watched file: its bytes (a write, a truncate; the close after
// writing for a writer through a mapping), its attributes (a touch, a change of mode, a link
// count that falls when a rename replaces it), and the file moved or deleted itself. Every
// mask is added to what the inode's watch already has, since the caches share it.
constexpr std::uint32_t kFileMask =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF | IN_MASK_ADD;
// A directory's names: created, deleted, moved in or out (an editor that saves through a
// rename replaces the file under its name), a name's attributes; and the directory itself
// moved, deleted or its mode changed.
constexpr std::uint32_t kDirectoryMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR |
                                         IN_MASK_ADD;
// Each directory above: moved or deleted, the path leads elsewhere. Nothing that the kernel
// reports of a directory's entries (IN_ATTRIB is one): a watch that asks for those makes it
// mark every entry it holds of the directory, milliseconds for a /tmp or a home directory.
// So a directory above that is closed to searching goes unseen; the file is as it was.
constexpr std::uint32_t kAncestorMask = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR | IN_MASK_ADD;

// Room for several events of the longest name; a read that leaves room for one more has
// emptied the queue.
constexpr std::size_t kLongestEvent = sizeof(inotify_event) + NAME_MAX + 1;
constexpr std::size_t kEventBufferSize = 16 * kLongestEvent;

class LinuxKernel final : public WatchKernel
{
public:
    int Open() override { return ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

    int AddWatch(int fd, const std::filesystem::path& path, std::uint32_t mask) override
    {
        return ::inotify_add_watch(fd, path.c_str(), mask);
    }

    void RemoveWatch(int fd, int wd) override { ::inotify_rm_watch(fd, wd); }

    std::ptrdiff_t QueuedBytes(int fd) override
    {
        int queued = 0;
        return ::ioctl(fd, FIONREAD, &queued) == 0 ? queued : -1;
    }

    std::ptrdiff_t Read(int fd, char* buffer, std::size_t size) override
    {
        for (;;)
        {
            const ssize_t got = ::read(fd, buffer, size);
            if (got >= 0)
            {
                return got;
            }
            if (errno == EAGAIN)
            {
                return 0;
            }
            if (errno != EINTR)
            {
                return -1;
            }
        }
    }

    void Close(int fd) override { ::close(fd); }

    std::optional<std::uint32_t> FileSystemType(const std::filesystem::path& path) override
    {
        const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0)
        {
            return std::nullopt;
        }
        struct statfs info;
        const bool known = ::fstatfs(fd, &info) == 0;
        ::close(fd);
        // f_type is a signed word; the magic numbers are 32 bits.
        return known ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(info.f_type))
                     : std::nullopt;
    }
};

// Whether `path` is absolute and reached without a symbolic link on the way: only then do
// the watches put on its directories stand for every step of it, whatever the working
// directory or a link's target becomes.
bool IsPlainAbsolute(const std::filesystem::path& path)
{
    if (!path.is_absolute())
    {
        return false;
    }
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    return !error && real == path.lexically_normal();
}

#endif

} // namespace

WatchKernel* SystemWatchKernel()
{
#ifdef __linux__
    static LinuxKernel kernel;
    return &kernel;
#else
    return nullptr;
#endif
}

ChangeWatch::Handle::Handle(Handle&& other) noexcept
    : m_watch(std::exchange(other.m_watch, nullptr)), m_id(other.m_id)
{
}

ChangeWatch::Handle& ChangeWatch::Handle::operator=(Handle&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_watch = std::exchange(other.m_watch, nullptr);
        m_id = other.m_id;
    }
    return *this;
}

ChangeWatch::Handle::~Handle()
{
    Release();
}

bool ChangeWatch::Handle::Unchanged() const
{
    return m_watch != nullptr && m_watch->Unchanged(m_id);
}

void ChangeWatch::Handle::Release()
{
    if (m_watch != nullptr)
    {
        m_watch->Remove(m_id);
        m_watch = nullptr;
    }
}

ChangeWatch::ChangeWatch(WatchKernel* kernel) : m_kernel(kernel) {}

ChangeWatch::~ChangeWatch()
{
    CloseDescriptor();
}

ChangeWatch::Handle ChangeWatch::WatchFile(const std::filesystem::path& file)
{
    return Add(file, true);
}

ChangeWatch::Handle ChangeWatch::WatchDirectory(const std::filesystem::path& dir)
{
    return Add(dir, false);
}

ChangeWatch::Handle ChangeWatch::Add(const std::filesystem::path& path, bool isFile)
{
    const std::lock_guard lock(m_mutex);
#ifdef __linux__
    const auto refuse = [this]
    {
        ++m_counters.refused;
        return Handle();
    };
    if (m_kernel == nullptr || m_failed || !IsPlainAbsolute(path))
    {
        return refuse();
    }
    const std::filesystem::path normal = path.lexically_normal();
    const std::filesystem::path dir = isFile ? normal.parent_path() : normal;
    // inotify sees only the changes made through this kernel.
    for (const std::filesystem::path* place : {&normal, &dir})
    {
        const std::optional<std::uint32_t> type = m_kernel->FileSystemType(*place);
        if (!type || !IsLocalFileSystem(*type))
        {
            return refuse();
        }
    }
    if (m_fd < 0)
    {
        m_fd = m_kernel->Open();
        if (m_fd < 0)
        {
            return refuse();
        }
    }

    Watch watch;
    watch.id = m_nextId++;
    // From the top down, the file last: every watch is in place before the file is opened.
    bool added = true;
    std::vector<std::filesystem::path> ancestors;
    for (std::filesystem::path above = dir; above.has_relative_path();)
    {
        above = above.parent_path();
        ancestors.push_back(above);
    }
    for (auto it = ancestors.rbegin(); added && it != ancestors.rend(); ++it)
    {
        int wd = -1;
        added = AddWd(*it, kAncestorMask, wd);
        if (added)
        {
            watch.ancestorWds.push_back(wd);
        }
    }
    added = added && AddWd(dir, kDirectoryMask, watch.dirWd);
    if (isFile)
    {
        watch.name = normal.filename().string();
        added = added && AddWd(normal, kFileMask, watch.fileWd);
    }
    if (!added)
    {
        for (const int wd : watch.ancestorWds)
        {
            ReleaseWd(wd);
        }
        ReleaseWd(watch.dirWd);
        ReleaseWd(watch.fileWd);
        return refuse();
    }
    m_watches.push_back(std::move(watch));
    ++m_counters.watches;
    return Handle(this, m_watches.back().id);
#else
    (void)path;
    (void)isFile;
    ++m_counters.refused;
    return Handle();
#endif
}

bool ChangeWatch::AddWd(const std::filesystem::path& path, std::uint32_t mask, int& wd)
{
    wd = m_kernel->AddWatch(m_fd, path, mask);
    if (wd < 0)
    {
        return false;
    }
    const auto use = std::find_if(m_wdUses.begin(), m_wdUses.end(),
                                  [wd](const std::pair<int, int>& u) { return u.first == wd; });
    if (use == m_wdUses.end())
    {
        m_wdUses.emplace_back(wd, 1);
    }
    else
    {
        ++use->second;
    }
    return true;
}

void ChangeWatch::ReleaseWd(int wd)
{
    const auto use = std::find_if(m_wdUses.begin(), m_wdUses.end(),
                                  [wd](const std::pair<int, int>& u) { return u.first == wd; });
    if (wd < 0 || use == m_wdUses.end())
    {
        return;
    }
    if (--use->second == 0)
    {
        m_kernel->RemoveWatch(m_fd, wd);
        m_wdUses.erase(use);
    }
}

ChangeWatch::Watch* ChangeWatch::Find(std::uint64_t id)
{
    const auto it = std::find_if(m_watches.begin(), m_watches.end(),
                                 [id](const Watch& watch) { return watch.id == id; });
    return it == m_watches.end() ? nullptr : &*it;
}

void ChangeWatch::Remove(std::uint64_t id)
{
    const std::lock_guard lock(m_mutex);
    Watch* watch = Find(id);
    if (watch == nullptr)
    {
        return;
    }
    for (const int wd : watch->ancestorWds)
    {
        ReleaseWd(wd);
    }
    ReleaseWd(watch->dirWd);
    ReleaseWd(watch->fileWd);
    m_watches.erase(m_watches.begin() + (watch - m_watches.data()));
}

bool ChangeWatch::Unchanged(std::uint64_t id)
{
    const std::lock_guard lock(m_mutex);
    const Watch* watch = Find(id);
    if (watch == nullptr || watch->changed)
    {
        return false;
    }
    Drain();
    return !watch->changed;
}

void ChangeWatch::Drain()
{
#ifdef __linux__
    if (m_fd < 0)
    {
        ChangeAll();
        return;
    }
    ++m_counters.drains;
    std::ptrdiff_t got = m_kernel->QueuedBytes(m_fd);
    if (got == 0)
    {
        return; // what a load finds at nearly every call
    }
    alignas(inotify_event) char buffer[kEventBufferSize];
    for (;;)
    {
        if (got > 0)
        {
            ++m_counters.drains;
            got = m_kernel->Read(m_fd, buffer, sizeof buffer);
        }
        if (got < 0)
        {
            // Events may be lost for good: trust nothing watched on this descriptor, and
            // watch nothing more on it.
            ++m_counters.failures;
            ChangeAll();
            CloseDescriptor();
            m_failed = true;
            return;
        }
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(got);)
        {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            at += sizeof event + event.len;
            if ((event.mask & IN_Q_OVERFLOW) != 0)
            {
                ++m_counters.overflows;
                ChangeAll();
                continue;
            }
            Dispatch(event.wd, event.mask, std::string_view(name, ::strnlen(name, event.len)));
        }
        if (static_cast<std::size_t>(got) + kLongestEvent <= sizeof buffer)
        {
            return; // another event would have fitted: the queue is empty
        }
    }
#else
    ChangeAll();
#endif
}

void ChangeWatch::Dispatch(int wd, std::uint32_t mask, std::string_view name)
{
    // An event of a name concerns the directory's watch, and a file's only for its own name;
    // an event of a watched inode itself concerns every watch that holds it.
    const bool itself = name.empty();
    for (Watch& watch : m_watches)
    {
        const bool held = wd == watch.fileWd || wd == watch.dirWd ||
                          std::find(watch.ancestorWds.begin(), watch.ancestorWds.end(), wd) !=
                              watch.ancestorWds.end();
        if (itself ? held : wd == watch.dirWd && (watch.fileWd < 0 || watch.name == name))
        {
            watch.changed = true;
        }
    }
#ifdef __linux__
    if ((mask & IN_IGNORED) != 0)
    {
        // The kernel has dropped the watch (its inode went, its file system was unmounted)
        // and may give the number to another inode.
        std::erase_if(m_wdUses, [wd](const std::pair<int, int>& u) { return u.first == wd; });
        for (Watch& watch : m_watches)
        {
            watch.fileWd = watch.fileWd == wd ? -1 : watch.fileWd;
            watch.dirWd = watch.dirWd == wd ? -1 : watch.dirWd;
            std::erase(watch.ancestorWds, wd);
        }
    }
#else
    (void)mask;
#endif
}

void ChangeWatch::ChangeAll()
{
    for (Watch& watch : m_watches)
    {
        watch.changed = true;
    }
}

void ChangeWatch::CloseDescriptor()
{
    if (m_fd >= 0)
    {
        m_kernel->Close(m_fd); // removes every watch on it
        m_fd = -1;
    }
    m_wdUses.clear();
    for (Watch& watch : m_watches)
    {
        watch.fileWd = -1;
        watch.dirWd = -1;
        watch.ancestorWds.clear();
    }
}

void ChangeWatch::UseKernel(WatchKernel* kernel)
{
    const std::lock_guard lock(m_mutex);
    ChangeAll();
    CloseDescriptor();
    m_kernel = kernel;
    m_failed = false;
}

ChangeWatch::Counters ChangeWatch::GetCounters() const
{
    const std::lock_guard lock(m_mutex);
    return m_counters;
}

ChangeWatch& SystemChangeWatch()
{
    // Never destroyed, as the caches that hold its handles are not.
    static ChangeWatch& watch = *new ChangeWatch(SystemWatchKernel());
    return watch;
}

ScopedWatchKernel::ScopedWatchKernel(WatchKernel& kernel)
{
    SystemChangeWatch().UseKernel(&kernel);
}

ScopedWatchKernel::~ScopedWatchKernel()
{
    SystemChangeWatch().UseKernel(SystemWatchKernel());
}

} // namespace vantorcl
