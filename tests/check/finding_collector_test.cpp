// The bound on the findings kept of each kind: the first in report order are kept, however
// the findings come, and every one is counted.

#include "check/finding_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantorcl::check
{
namespace
{

using Place = std::pair<CheckedFile, std::uint32_t>;

std::vector<Place> PlacesOf(const Findings& findings, FindingId id)
{
    std::vector<Place> places;
    for (const Finding& finding : findings)
    {
        if (finding.id == id)
        {
            places.emplace_back(finding.file, finding.line);
        }
    }
    return places;
}

TEST(FindingCollectorTest, KeepsTheFirstOfEachKindInReportOrderAndCountsAll)
{
    FindingCollector collector(FindingSelection{{FindingId::kLevelEmpty}, 3});
    // Out of order, as the checker makes them: a whole-file finding after line findings, the
    // info file before the list, a later line before an earlier one.
    const std::vector<Place> missing = {{CheckedFile::kList, 9}, {CheckedFile::kInfo, 1},
                                        {CheckedFile::kList, 4}, {CheckedFile::kList, 7},
                                        {CheckedFile::kList, 0}, {CheckedFile::kList, 8},
                                        {CheckedFile::kList, 4}};
    for (std::size_t i = 0; i < missing.size(); ++i)
    {
        collector.Add(missing[i].first, missing[i].second, FindingId::kMissingSection,
                      "#" + std::to_string(i), {});
    }
    collector.Add(CheckedFile::kInfo, 2, FindingId::kNotText, "one", {});
    collector.Add(CheckedFile::kInfo, 3, FindingId::kLevelEmpty, "silenced", {});
    collector.Add(CheckedFile::kInfo, 4, FindingId::kLevelEmpty, "silenced", {});

    EXPECT_EQ(collector.Count(FindingId::kMissingSection), missing.size());
    EXPECT_EQ(collector.Count(FindingId::kNotText), 1U);
    EXPECT_EQ(collector.Count(FindingId::kLevelEmpty), 0U);
    EXPECT_EQ(collector.Ignored(), 2U);

    const Findings kept = collector.TakeFindings();
    EXPECT_EQ(PlacesOf(kept, FindingId::kMissingSection),
              (std::vector<Place>{
                  {CheckedFile::kList, 0}, {CheckedFile::kList, 4}, {CheckedFile::kList, 4}}));
    // Of two on one line, the one made first comes first.
    ASSERT_EQ(kept.size(), 4U);
    EXPECT_EQ(kept[1].message, "#2");
    EXPECT_EQ(kept[2].message, "#6");
    EXPECT_EQ(kept[3].id, FindingId::kNotText);
}

TEST(FindingCollectorTest, EveryFindingWithoutABound)
{
    FindingCollector collector;
    for (std::uint32_t line = 500; line > 0; --line)
    {
        collector.Add(CheckedFile::kList, line, FindingId::kDuplicateName, "", {});
    }
    const Findings kept = collector.TakeFindings();
    ASSERT_EQ(kept.size(), 500U);
    EXPECT_EQ(kept.front().line, 1U);
    EXPECT_EQ(kept.back().line, 500U);
}

} // namespace
} // namespace vantorcl::check
