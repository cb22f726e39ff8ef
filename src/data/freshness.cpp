#include "data/freshness.h"

#include <chrono>
#include <utility>

namespace vantorcl
{

namespace
{

constexpr std::int64_t kFineMarginNs = 50'000'000;           // 50 ms beyond the tick
constexpr std::int64_t kWholeSecondWindowNs = 2'500'000'000; // FAT keeps 2 s steps

} // namespace

std::int64_t MonotonicNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Freshness::Need Freshness::NeedIn(const ReadPhase& phase)
{
    if (m_renewed && phase.row == m_proved.row)
    {
        return Need::Nothing;
    }
    if (m_renewed && phase.operation == m_proved.operation && m_watch.IsWatching())
    {
        if (!m_watch.Unchanged())
        {
            return Need::Copy;
        }
        m_proved.row = phase.row;
        return Need::Nothing;
    }
    return Need::Stamp;
}

bool Freshness::ProvedByStamp(const FileStamp& stamp) const
{
    return m_renewed && stamp == m_stamp && !m_racy &&
           (!m_watch.IsWatching() || m_watch.Unchanged());
}

void Freshness::Proved(const ReadPhase& phase)
{
    m_proved = phase;
}

void Freshness::Renew(const FileStamp& stamp, std::int64_t lookStartNs, std::int64_t nowNs,
                      std::int64_t timestampTickNs, ChangeWatch::Handle watch,
                      const ReadPhase& phase)
{
    if (!m_renewed || stamp != m_stamp)
    {
        m_stamp = stamp;
        m_stampSeenNs = nowNs;
    }
    // A change made after a look that began more than a window after the stamp was first
    // seen gets a later stamp, whatever the offset between the file system's clock and ours:
    // both have moved on by the same time since. Such a look that still finds the stamp
    // proves it.
    m_racy = lookStartNs - m_stampSeenNs <= RacyWindowNs(stamp, timestampTickNs);
    m_watch = std::move(watch);
    m_renewed = true;
    m_proved = phase;
}

std::int64_t Freshness::RacyWindowNs(const FileStamp& stamp, std::int64_t timestampTickNs)
{
    const bool wholeSeconds =
        stamp.mtimeNs % kNsPerSecond == 0 && stamp.ctimeNs % kNsPerSecond == 0;
    return wholeSeconds ? kWholeSecondWindowNs : kFineMarginNs + timestampTickNs;
}

} // namespace vantorcl
