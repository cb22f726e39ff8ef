#include "data/windows_watches.h"

#include <algorithm>
#include <utility>
#include <windows.h>

namespace vantorcl
{

namespace
{

namespace fs = std::filesystem;

// What shows a change of a watched file, on its directory: any name created, deleted or
// renamed (the file deleted, or replaced by a rename over it), and any entry's attributes,
// size or last write (its bytes).
constexpr unsigned long kFileFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                      FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                      FILE_NOTIFY_CHANGE_LAST_WRITE;
// A directory's names: created, deleted, renamed, and their attributes.
constexpr unsigned long kDirectoryFilter =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES;
// The directory's parent: a folder in it created, deleted or renamed, the directory among
// them.
constexpr unsigned long kFolderNamesFilter = FILE_NOTIFY_CHANGE_DIR_NAME;

} // namespace

WindowsWatches::WindowsWatches(WatchKernel* kernel) : m_kernel(kernel) {}

WindowsWatches::~WindowsWatches() = default;

std::optional<std::uint64_t> WindowsWatches::Add(const fs::path& path, bool isFile)
{
    const fs::path normal = path.lexically_normal();
    if (!CanWatch(normal, isFile))
    {
        return std::nullopt;
    }
    std::optional<Watch> watch = Place(normal, isFile);
    // A folder replaced by a junction while the notifications were put may have led one to
    // another folder; looked at again now, with both in place, the path is plain, and a later
    // rename of the directory shows in its parent's.
    if (!watch || !IsPlain(normal, isFile))
    {
        return std::nullopt;
    }
    watch->id = m_nextId++;
    m_watches.push_back(std::move(*watch));
    return m_watches.back().id;
}

bool WindowsWatches::CanWatch(const fs::path& normal, bool isFile)
{
    return m_kernel != nullptr && !m_failed && normal.is_absolute() && normal.has_filename() &&
           IsOnLocalDisk(normal) && IsPlain(normal, isFile);
}

// Only a disk of this machine tells of every change: a network drive's server does not
// report what other machines write, and what a removable drive reports is not promised. The
// root of a UNC path ("\\server\") is no fixed drive either.
bool WindowsWatches::IsOnLocalDisk(const fs::path& normal)
{
    const unsigned type = m_kernel->DriveType(normal.root_path());
    return type == DRIVE_FIXED || type == DRIVE_RAMDISK;
}

// Whether every folder on the way to `normal` is a plain folder, and it is a plain file (or
// folder, for a directory's watch): no junction, symbolic link or mount point, which a
// notification on the folder above does not follow.
bool WindowsWatches::IsPlain(const fs::path& normal, bool isFile)
{
    const fs::path parts = normal.relative_path();
    fs::path place = normal.root_path();
    for (const fs::path& part : parts)
    {
        place /= part;
        const std::optional<unsigned long> attributes = m_kernel->Attributes(place);
        const bool last = place == normal;
        const bool folder = !last || !isFile;
        if (!attributes || (*attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
            ((*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder)
        {
            return false;
        }
    }
    return true;
}

// The notifications of one watch, the parent's first and the directory's last: every one is
// in place before the file is opened. Nothing when one is refused.
std::optional<WindowsWatches::Watch> WindowsWatches::Place(const fs::path& normal, bool isFile)
{
    const fs::path dir = isFile ? normal.parent_path() : normal;
    Watch watch;
    const auto notify = [this, &watch](const fs::path& folder, unsigned long filter)
    {
        std::shared_ptr<Notification> notification = Notify(folder, filter);
        if (notification == nullptr)
        {
            return false;
        }
        watch.notifications.push_back(std::move(notification));
        return true;
    };
    bool placed = !dir.has_relative_path() || notify(dir.parent_path(), kFolderNamesFilter);
    placed = placed && notify(dir, isFile ? kFileFilter : kDirectoryFilter);
    return placed ? std::optional<Watch>(std::move(watch)) : std::nullopt;
}

// The pending request on `dir` for `filter` that other watches hold, or a new one; null when
// the system refuses it.
std::shared_ptr<WindowsWatches::Notification> WindowsWatches::Notify(const fs::path& dir,
                                                                     unsigned long filter)
{
    std::erase_if(m_unfired, [](const std::weak_ptr<Notification>& n) { return n.expired(); });
    for (const std::weak_ptr<Notification>& weak : m_unfired)
    {
        std::shared_ptr<Notification> shared = weak.lock();
        if (shared->dir == dir && shared->filter == filter)
        {
            return shared;
        }
    }
    std::unique_ptr<WatchKernel::Request> request = m_kernel->AskChanges(dir, filter);
    if (request == nullptr)
    {
        return nullptr;
    }
    auto made = std::make_shared<Notification>(Notification{dir, filter, std::move(request)});
    m_unfired.push_back(made);
    return made;
}

WindowsWatches::Watch* WindowsWatches::Find(std::uint64_t id)
{
    const auto it = std::find_if(m_watches.begin(), m_watches.end(),
                                 [id](const Watch& watch) { return watch.id == id; });
    return it == m_watches.end() ? nullptr : &*it;
}

void WindowsWatches::Remove(std::uint64_t id)
{
    const Watch* watch = Find(id);
    if (watch != nullptr)
    {
        m_watches.erase(m_watches.begin() + (watch - m_watches.data()));
    }
}

bool WindowsWatches::Unchanged(std::uint64_t id)
{
    Watch* watch = Find(id);
    if (watch == nullptr || watch->changed)
    {
        return false;
    }
    for (const std::shared_ptr<Notification>& notification : watch->notifications)
    {
        switch (notification->request->State())
        {
        case WatchKernel::RequestState::Pending:
            break;
        case WatchKernel::RequestState::Changed:
            Fire(*notification);
            return false;
        case WatchKernel::RequestState::Failed:
            Fail();
            return false;
        }
    }
    return true;
}

// A change happened in `notification`'s directory: every watch that holds it counts
// changed, and no new watch is given it.
void WindowsWatches::Fire(const Notification& notification)
{
    std::erase_if(m_unfired, [&notification](const std::weak_ptr<Notification>& n)
                  { return n.lock().get() == &notification; });
    for (Watch& watch : m_watches)
    {
        for (const std::shared_ptr<Notification>& held : watch.notifications)
        {
            watch.changed = watch.changed || held.get() == &notification;
        }
    }
}

// A request that the system failed: the others may fail too, or have missed a change. Trust
// nothing watched on this kernel, and watch nothing more on it.
void WindowsWatches::Fail()
{
    Forget();
    m_failed = true;
}

// Every watch counts changed, and every request is cancelled.
void WindowsWatches::Forget()
{
    for (Watch& watch : m_watches)
    {
        watch.changed = true;
        watch.notifications.clear();
    }
    m_unfired.clear();
}

void WindowsWatches::UseKernel(WatchKernel* kernel)
{
    Forget();
    m_kernel = kernel;
    m_failed = false;
}

} // namespace vantorcl
