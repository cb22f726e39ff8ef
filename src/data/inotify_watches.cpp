#include "data/inotify_watches.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <system_error>

#include "data/folders_above.h"
#include "data/local_file_systems.h"

namespace vantorcl
{

namespace
{

namespace fs = std::filesystem;

// What shows a change of a watched file: its bytes (a write, a truncate; the close after
// writing for a writer through a mapping), its attributes (a touch, a change of mode, a link
// count that falls when a rename replaces it), and the file moved or deleted itself. Every
// mask is added to what the inode's watch already has, since the caches share it.
constexpr std::uint32_t kFileMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF |
                                    IN_DELETE_SELF | IN_DONT_FOLLOW | IN_MASK_ADD;
// A directory's names: created, deleted, moved in or out (an editor that saves through a
// rename replaces the file under its name), a name's attributes; and the directory itself
// moved, deleted or its mode changed.
constexpr std::uint32_t kDirectoryMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR |
                                         IN_DONT_FOLLOW | IN_MASK_ADD;
// Each directory above: moved or deleted, the path leads elsewhere. Nothing that the kernel
// reports of a directory's entries (IN_ATTRIB is one): a watch that asks for those makes it
// mark every entry it holds of the directory, milliseconds for a /tmp or a home directory.
// So a directory above that is closed to searching goes unseen; the file is as it was.
constexpr std::uint32_t kAncestorMask =
    IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW | IN_MASK_ADD;

// Room for several events of the longest name; a read that leaves room for one more has
// emptied the queue.
constexpr std::size_t kLongestEvent = sizeof(inotify_event) + NAME_MAX + 1;
constexpr std::size_t kEventBufferSize = 16 * kLongestEvent;

// Whether `path` is absolute and reached without a symbolic link on the way: only then do
// the watches put on its directories stand for every step of it, whatever the working
// directory or a link's target becomes.
bool IsPlainAbsolute(const fs::path& path)
{
    if (!path.is_absolute())
    {
        return false;
    }
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return !error && real == path.lexically_normal();
}

} // namespace

InotifyWatches::InotifyWatches(WatchKernel* kernel) : m_kernel(kernel) {}

InotifyWatches::~InotifyWatches()
{
    CloseDescriptor();
}

std::optional<std::uint64_t> InotifyWatches::Add(const fs::path& path, bool isFile)
{
    if (!CanWatch(path, isFile) || !OpenDescriptor())
    {
        return std::nullopt;
    }
    std::optional<Watch> watch = Place(path.lexically_normal(), isFile);
    if (!watch)
    {
        return std::nullopt;
    }
    // A folder flipped to a symbolic link while the watches were put may have led a watch
    // to another folder's inode; looked at again now, with every watch in place, the path
    // is plain, and any later flip moves or deletes a watched folder.
    if (!IsPlainAbsolute(path))
    {
        ReleaseWds(*watch);
        return std::nullopt;
    }
    watch->id = m_nextId++;
    m_watches.push_back(std::move(*watch));
    return m_watches.back().id;
}

// Whether `path` may be watched at all: absolute, plain, and on a file system that only this
// kernel writes (inotify sees only the changes made through it).
bool InotifyWatches::CanWatch(const fs::path& path, bool isFile)
{
    if (m_kernel == nullptr || m_failed || !IsPlainAbsolute(path))
    {
        return false;
    }
    const fs::path normal = path.lexically_normal();
    for (const fs::path& place : {normal, isFile ? normal.parent_path() : normal})
    {
        const std::optional<std::uint32_t> type = m_kernel->FileSystemType(place);
        if (!type || !IsLocalFileSystem(*type))
        {
            return false;
        }
    }
    return true;
}

bool InotifyWatches::OpenDescriptor()
{
    if (m_fd < 0)
    {
        m_fd = m_kernel->Open();
    }
    return m_fd >= 0;
}

// The kernel's watches of one ChangeWatch watch, from the top down and the file last: every
// one is in place before the file is opened. Nothing when one is refused.
std::optional<InotifyWatches::Watch> InotifyWatches::Place(const fs::path& normal, bool isFile)
{
    const fs::path dir = isFile ? normal.parent_path() : normal;
    Watch watch;
    bool added = true;
    for (const fs::path& above : FoldersAbove(dir))
    {
        int wd = -1;
        added = added && AddWd(above, kAncestorMask, wd);
        if (added)
        {
            watch.ancestorWds.push_back(wd);
        }
    }
    added = added && AddWd(dir, kDirectoryMask, watch.dirWd);
    if (isFile)
    {
        added = added && AddWd(normal, kFileMask, watch.fileWd);
    }
    if (!added)
    {
        ReleaseWds(watch);
        return std::nullopt;
    }
    return watch;
}

bool InotifyWatches::AddWd(const fs::path& path, std::uint32_t mask, int& wd)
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

void InotifyWatches::ReleaseWds(const Watch& watch)
{
    for (const int wd : watch.ancestorWds)
    {
        ReleaseWd(wd);
    }
    ReleaseWd(watch.dirWd);
    ReleaseWd(watch.fileWd);
}

void InotifyWatches::ReleaseWd(int wd)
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

InotifyWatches::Watch* InotifyWatches::Find(std::uint64_t id)
{
    const auto it = std::find_if(m_watches.begin(), m_watches.end(),
                                 [id](const Watch& watch) { return watch.id == id; });
    return it == m_watches.end() ? nullptr : &*it;
}

void InotifyWatches::Remove(std::uint64_t id)
{
    const Watch* watch = Find(id);
    if (watch != nullptr)
    {
        ReleaseWds(*watch);
        m_watches.erase(m_watches.begin() + (watch - m_watches.data()));
    }
}

bool InotifyWatches::Unchanged(std::uint64_t id)
{
    const Watch* watch = Find(id);
    if (watch == nullptr || watch->changed)
    {
        return false;
    }
    Drain();
    return !watch->changed;
}

void InotifyWatches::Drain()
{
    std::ptrdiff_t got = m_kernel->QueuedBytes(m_fd);
    if (got == 0)
    {
        return; // what a load finds at nearly every look
    }
    alignas(inotify_event) char buffer[kEventBufferSize];
    for (;;)
    {
        if (got > 0)
        {
            got = m_kernel->Read(m_fd, buffer, sizeof buffer);
        }
        if (got < 0)
        {
            Fail();
            return;
        }
        DispatchAll(buffer, static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) + kLongestEvent <= sizeof buffer)
        {
            return; // another event would have fitted: the queue is empty
        }
    }
}

void InotifyWatches::DispatchAll(const char* events, std::size_t size)
{
    for (std::size_t at = 0; at + sizeof(inotify_event) <= size;)
    {
        inotify_event event;
        std::memcpy(&event, events + at, sizeof event);
        const char* name = events + at + sizeof event;
        at += sizeof event + event.len;
        if ((event.mask & IN_Q_OVERFLOW) != 0)
        {
            ChangeAll(); // any event may have been lost
            continue;
        }
        Dispatch(event.wd, std::string_view(name, ::strnlen(name, event.len)));
    }
}

void InotifyWatches::Dispatch(int wd, std::string_view name)
{
    // An event of a watched inode itself concerns every watch that holds it; an event of a
    // name in a directory, the directory's watch. A file's own inode tells of every change of
    // the name it is found under: a rename over it or a delete lowers its link count
    // (IN_ATTRIB), a rename of it moves it (IN_MOVE_SELF). IN_IGNORED (the kernel dropped
    // the watch: its inode went, its file system was unmounted) is an event of the inode
    // too, as nothing more is heard of it. Its number stays among the uses of the watches
    // that hold it until they go: should the kernel give it to another inode, that watch is
    // counted once more, and no watch in use is removed.
    const bool itself = name.empty();
    for (Watch& watch : m_watches)
    {
        const bool held = wd == watch.fileWd || wd == watch.dirWd ||
                          std::find(watch.ancestorWds.begin(), watch.ancestorWds.end(), wd) !=
                              watch.ancestorWds.end();
        if (itself ? held : wd == watch.dirWd && watch.fileWd < 0)
        {
            watch.changed = true;
        }
    }
}

void InotifyWatches::ChangeAll()
{
    for (Watch& watch : m_watches)
    {
        watch.changed = true;
    }
}

// Events may be lost for good: trust nothing watched on this descriptor, and watch nothing
// more on it.
void InotifyWatches::Fail()
{
    ChangeAll();
    CloseDescriptor();
    m_failed = true;
}

void InotifyWatches::CloseDescriptor()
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

void InotifyWatches::UseKernel(WatchKernel* kernel)
{
    ChangeAll();
    CloseDescriptor();
    m_kernel = kernel;
    m_failed = false;
}

} // namespace vantorcl
