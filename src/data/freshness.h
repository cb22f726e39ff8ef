#pragma once

// What proves a kept copy of a file's content (a profile file's index, a directory's names)
// current, written once for every cache of the data files: the stamp the copy was taken with,
// when that stamp was first seen, the change watch put before the copy was taken, and the
// read phase (read_phase.h) it was last proved in.
//
// A stamp equal to the copy's proves it, unless the copy is racy: its stamp has not yet been
// seen unchanged for longer than RacyWindowNs on this machine's monotonic clock, so a change
// within the same timestamp tick could still have kept it ("racily clean", as git says). Only
// how long the stamp has been seen counts, never its times against this machine's clock: a
// file system whose clock is ahead or behind (a file server, a clock set back) stamps later
// changes a tick or more later all the same. A racy copy is taken again at the next look and
// compared; once a look that started past the window finds the same stamp, it is no longer
// racy.
//
// A watch that shows no change proves the copy within an operation without a stat; a watch
// that shows a change leaves nothing to trust the stamp by. The first look of each operation
// stats the file all the same, for what no watch sees.

#include <cstdint>

#include "data/change_watch.h"
#include "data/read_phase.h"
#include "data/regular_file.h"

namespace vantorcl
{

// This machine's monotonic clock, in nanoseconds from any start: the clock the racy window is
// measured on. It is never set and has nothing to do with the times in stamps.
std::int64_t MonotonicNowNs();

class Freshness final
{
public:
    // What a look in a phase needs before the copy can be used.
    enum class Need
    {
        Nothing, // current: proved in this row, or by its watch in this operation
        Stamp,   // a stat of the file, for ProvedByStamp
        Copy,    // a new copy: the watch shows a change
    };

    // An empty freshness proves nothing: Need::Stamp, and no stamp proves it.
    Freshness() = default;

    // Where the copy stands for a look in `phase`; asks the watch at most once. A copy that
    // needs nothing is proved in `phase` by it.
    Need NeedIn(const ReadPhase& phase);

    // Whether a stat of the file that found `stamp` proves the copy current (asks the watch,
    // where there is one, whether anything changed).
    bool ProvedByStamp(const FileStamp& stamp) const;

    // The copy is proved current in `phase`: later looks in it need nothing more.
    void Proved(const ReadPhase& phase);

    // A new copy was taken by a look that began at `lookStartNs` (with `watch` put before it)
    // and found `stamp`; it ended at `nowNs`. Proved in `phase`.
    void Renew(const FileStamp& stamp, std::int64_t lookStartNs, std::int64_t nowNs,
               std::int64_t timestampTickNs, ChangeWatch::Handle watch, const ReadPhase& phase);

    const FileStamp& Stamp() const { return m_stamp; }
    bool Racy() const { return m_racy; }

    // How long a stamp must have been seen unchanged before it is trusted: longer than the
    // grain of the file system's timestamps, with a margin. 2.5 s when the file system keeps
    // whole seconds only (both nanosecond parts zero: FAT keeps 2 s, some network file
    // systems 1 s), else 50 ms beyond the timestamp tick.
    static std::int64_t RacyWindowNs(const FileStamp& stamp, std::int64_t timestampTickNs);

private:
    FileStamp m_stamp;
    // When `m_stamp` was first seen, on the monotonic clock (taken after the look that saw
    // it, so never before the change that made it).
    std::int64_t m_stampSeenNs = 0;
    bool m_racy = true;
    ChangeWatch::Handle m_watch;
    bool m_renewed = false;
    ReadPhase m_proved; // the phase the copy was last proved in
};

} // namespace vantorcl
