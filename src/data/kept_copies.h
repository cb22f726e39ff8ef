#pragma once

// What every cache of the data files shares: the last few copies it keeps (a profile file's
// index, a directory's names), each proved current by the freshness rule (freshness.h) before
// it is used and taken anew where it is not, and the process-wide cache with the scoped one a
// test or a benchmark puts in its place. A cache writes only how its copy is taken.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

#include "data/change_watch.h"
#include "data/freshness.h"
#include "data/read_phase.h"
#include "data/recent_entries.h"
#include "data/regular_file.h"

namespace vantorcl
{

// The clocks a kept copy is proved by: this machine's monotonic clock and the file system's
// timestamp tick. A cache's seam derives from it, so that a test can steer both.
class CopyClock
{
public:
    virtual ~CopyClock() = default;

    // Now on this machine's monotonic clock, in nanoseconds from any start. It is never set
    // and has nothing to do with the times in stamps, which come from the file system's clock.
    virtual std::int64_t NowNs() { return MonotonicNowNs(); }

    // How coarse file timestamps are at the finest: the tick of the clock the file system
    // stamps files from.
    virtual std::int64_t TimestampTickNs() { return FileClockTickNs(); }
};

// A copy taken by a cache's loader, and the stamp of what it was taken from.
template <typename Copy> struct TakenCopy
{
    FileStamp stamp;
    // Nothing: the bytes are those of the kept copy, which stays.
    std::optional<Copy> copy;
};

// The copies a cache keeps, each under a path as given, with what proves it current. Every
// look goes through the same steps: what the copy needs in this read phase (nothing, a stat,
// a new copy); a stat, which proves it when its stamp is the copy's and not racy; else a
// watch put first and a new copy taken. A copy becomes visible only whole: a look that fails
// on the way, by a missing file or by an exception (std::bad_alloc), leaves the copies as
// they were, but for the copy of a file found missing, which goes. Not thread-safe on its
// own: the cache holds Lock() around a look and every use of what it gave.
template <typename Copy> class KeptCopies final
{
public:
    KeptCopies(CopyClock& clock, ChangeWatch* watch, std::size_t capacity)
        : m_clock(clock), m_watch(watch), m_entries(capacity)
    {
    }

    [[nodiscard]] std::unique_lock<std::mutex> Lock() { return std::unique_lock(m_mutex); }

    // The copy of `path` proved current in `phase`, taken anew where needed; null when it is
    // missing or cannot be taken. The pointer holds until the next look. `loader` (the cache,
    // which makes this its friend) has
    //   static constexpr ChangeWatch::Handle (ChangeWatch::*kWatch)(const path&)
    //     the watch put on what is copied (a file, a directory);
    //   std::optional<FileStamp> Stat(const std::filesystem::path&)
    //     its stamp, nothing when it is missing;
    //   std::optional<TakenCopy<Copy>> Take(const std::filesystem::path&, const Copy* kept,
    //                                       const std::optional<FileStamp>& statted)
    //     a new copy, or none when its bytes are those of `kept` (never when that is null),
    //     and its stamp; `statted` is this look's stat, where it made one. Nothing when it
    //     cannot be taken.
    template <typename Loader>
    Copy* Current(const std::filesystem::path& path, const ReadPhase& phase, Loader& loader)
    {
        Entry* entry = m_entries.Use(path);
        const Freshness::Need need =
            entry != nullptr ? entry->freshness.NeedIn(phase) : Freshness::Need::Stamp;
        if (need == Freshness::Need::Nothing)
        {
            return &entry->copy;
        }
        // The time is taken before the file is looked at, and a new stamp counts as seen only
        // once the copy is taken: the window is then never longer on paper than in truth.
        const std::int64_t lookStartNs = m_clock.NowNs();
        std::optional<FileStamp> statted;
        if (need == Freshness::Need::Stamp)
        {
            statted = loader.Stat(path);
            if (!statted)
            {
                m_entries.Forget(path);
                return nullptr;
            }
            if (entry != nullptr && entry->freshness.ProvedByStamp(*statted))
            {
                entry->freshness.Proved(phase);
                return &entry->copy;
            }
        }
        // Watched before the copy is taken: a change from here on shows, one before is in it.
        ChangeWatch::Handle watch =
            m_watch != nullptr ? (m_watch->*Loader::kWatch)(path) : ChangeWatch::Handle();
        std::optional<TakenCopy<Copy>> taken =
            loader.Take(path, entry != nullptr ? &entry->copy : nullptr, statted);
        if (!taken)
        {
            m_entries.Forget(path);
            return nullptr;
        }
        const std::int64_t nowNs = m_clock.NowNs();
        const std::int64_t tickNs = m_clock.TimestampTickNs();
        if (entry == nullptr)
        {
            Entry fresh{Freshness(), std::move(*taken->copy)};
            fresh.freshness.Renew(taken->stamp, lookStartNs, nowNs, tickNs, std::move(watch),
                                  phase);
            return &m_entries.Add(path, std::move(fresh)).copy;
        }
        // The entry's own freshness is renewed, so an unchanged stamp keeps the time it was
        // first seen.
        if (taken->copy)
        {
            entry->copy = std::move(*taken->copy);
        }
        entry->freshness.Renew(taken->stamp, lookStartNs, nowNs, tickNs, std::move(watch), phase);
        return &entry->copy;
    }

private:
    struct Entry
    {
        Freshness freshness;
        Copy copy;
    };

    CopyClock& m_clock;
    ChangeWatch* const m_watch;
    std::mutex m_mutex;
    RecentEntries<Entry> m_entries;
};

// The process's cache of one kind: its own, or the one of the ScopedCache alive. While a
// ScopedCache lives, every read of the process that goes through Current() goes through a cache
// of its own (on a seam of the test's or the benchmark's). Make it while no other thread reads;
// one made while another lives stands in for it until it goes.
template <typename Cache> class ScopedCache final
{
public:
    template <typename... Args>
    explicit ScopedCache(Args&&... args)
        : m_cache(std::forward<Args>(args)...), m_previous(s_scoped.exchange(&m_cache))
    {
    }
    ~ScopedCache() { s_scoped.store(m_previous, std::memory_order_release); }

    ScopedCache(const ScopedCache&) = delete;
    ScopedCache& operator=(const ScopedCache&) = delete;

    // The scoped cache alive, else the process's own on `systemAccess()` and the system's
    // change watch.
    template <typename Access> static Cache& Current(Access& (*systemAccess)())
    {
        if (Cache* scoped = s_scoped.load(std::memory_order_acquire))
        {
            return *scoped;
        }
        // Never destroyed, so a read from another static's destructor still works.
        static Cache& own = *new Cache(systemAccess(), &SystemChangeWatch());
        return own;
    }

private:
    static inline std::atomic<Cache*> s_scoped{nullptr};

    Cache m_cache;
    Cache* m_previous;
};

} // namespace vantorcl
