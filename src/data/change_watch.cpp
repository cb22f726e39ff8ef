#include "data/change_watch.h"

#include <optional>
#include <utility>

#ifdef _WIN32
#include "data/windows_watches.h"
#else
#include "data/inotify_watches.h"
#endif

namespace vantorcl
{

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
    if (m_watch == nullptr)
    {
        return false;
    }
    const std::lock_guard lock(m_watch->m_mutex);
    return m_watch->m_watches->Unchanged(m_id);
}

void ChangeWatch::Handle::Release()
{
    if (m_watch != nullptr)
    {
        const std::lock_guard lock(m_watch->m_mutex);
        m_watch->m_watches->Remove(m_id);
        m_watch = nullptr;
    }
}

ChangeWatch::ChangeWatch(WatchKernel* kernel) : m_watches(std::make_unique<SystemWatches>(kernel))
{
}

ChangeWatch::~ChangeWatch() = default;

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
    const std::optional<std::uint64_t> id = m_watches->Add(path, isFile);
    return id ? Handle(this, *id) : Handle();
}

void ChangeWatch::UseKernel(WatchKernel* kernel)
{
    const std::lock_guard lock(m_mutex);
    m_watches->UseKernel(kernel);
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
