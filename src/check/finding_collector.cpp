#include "check/finding_collector.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vantorcl::check
{

FindingCollector::FindingCollector(FindingSelection selection) : m_selection(std::move(selection))
{
    m_selection.perKind = std::max<std::size_t>(m_selection.perKind, 1);
}

bool FindingCollector::Before(const Kept& a, const Kept& b)
{
    if (a.finding.file != b.finding.file)
    {
        return a.finding.file < b.finding.file;
    }
    if (a.finding.line != b.finding.line)
    {
        return a.finding.line < b.finding.line;
    }
    return a.order < b.order;
}

void FindingCollector::Add(Finding finding)
{
    if (m_selection.ignored.count(finding.id) != 0)
    {
        ++m_ignored;
        return;
    }
    const auto kind = static_cast<std::size_t>(finding.id);
    ++m_counts[kind];
    std::vector<Kept>& kept = m_kept[kind];
    Kept next{std::move(finding), m_next++};
    if (kept.size() < m_selection.perKind)
    {
        kept.push_back(std::move(next));
        if (kept.size() == m_selection.perKind)
        {
            std::make_heap(kept.begin(), kept.end(), Before);
        }
        return;
    }
    if (Before(next, kept.front()))
    {
        std::pop_heap(kept.begin(), kept.end(), Before);
        kept.back() = std::move(next);
        std::push_heap(kept.begin(), kept.end(), Before);
    }
}

void FindingCollector::Add(CheckedFile file, std::uint32_t line, FindingId id, std::string message,
                           std::vector<FindingName> names)
{
    Add(Finding{file, line, id, std::move(message), std::move(names)});
}

bool FindingCollector::DroppedAny() const
{
    for (std::size_t kind = 0; kind < m_kept.size(); ++kind)
    {
        if (m_kept[kind].size() < m_counts[kind])
        {
            return true;
        }
    }
    return false;
}

Findings FindingCollector::TakeFindings()
{
    std::size_t total = 0;
    for (const std::vector<Kept>& kept : m_kept)
    {
        total += kept.size();
    }
    std::vector<Kept> all;
    all.reserve(total);
    for (std::vector<Kept>& kept : m_kept)
    {
        std::move(kept.begin(), kept.end(), std::back_inserter(all));
        std::vector<Kept>().swap(kept);
    }
    std::sort(all.begin(), all.end(), Before);
    Findings findings;
    findings.reserve(all.size());
    for (Kept& kept : all)
    {
        findings.push_back(std::move(kept.finding));
    }
    return findings;
}

} // namespace vantorcl::check
