#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "check/finding.h"

namespace vantorcl::check
{

// How many findings of one kind a report shows unless asked for all: enough to see what is
// wrong and where, and a file that is no list at all still gives a report one can read.
inline constexpr std::size_t kShownPerKind = 100;
inline constexpr std::size_t kEveryFinding = static_cast<std::size_t>(-1);

// Which findings a run keeps: those of a silenced kind are only counted, and of each other
// kind the first `perKind` in report order.
struct FindingSelection
{
    std::set<FindingId> ignored;
    std::size_t perKind = kEveryFinding;
};

// Takes findings as they are made, in any order, and counts them, but keeps of each kind only
// the first FindingSelection::perKind in report order (by file, then line, then the order they
// came in). So the findings a run makes before their turn in the report (those of the info
// and settings files' lines, made while the files are read) stay bounded however many a file
// gives.
class FindingCollector final
{
public:
    explicit FindingCollector(FindingSelection selection = {});

    void Add(Finding finding);
    void Add(CheckedFile file, std::uint32_t line, FindingId id, std::string message,
             std::vector<FindingName> names);

    // How many findings of the kind came; 0 for a silenced kind.
    std::size_t Count(FindingId id) const { return m_counts[static_cast<std::size_t>(id)]; }
    // How many findings of silenced kinds came.
    std::size_t Ignored() const { return m_ignored; }
    // Whether it keeps fewer than came of some kind.
    bool DroppedAny() const;

    // The findings kept, in report order; the collector keeps none of them.
    Findings TakeFindings();

private:
    struct Kept
    {
        Finding finding;
        std::uint64_t order = 0;
    };
    static bool Before(const Kept& a, const Kept& b);

    FindingSelection m_selection;
    // By kind. Once full, a heap whose top is the last in report order, which a finding
    // before it replaces.
    std::array<std::vector<Kept>, kFindingKinds.size()> m_kept;
    std::array<std::size_t, kFindingKinds.size()> m_counts{};
    std::size_t m_ignored = 0;
    std::uint64_t m_next = 0;
};

} // namespace vantorcl::check
