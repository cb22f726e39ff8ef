#include "list/status_hints.h"

#include <string>

#include "data/settings.h"

namespace vantorcl
{

std::optional<std::string_view> ColumnNameAt(float x, const std::array<float, 4>& widths)
{
    // Each sum is rounded to single precision before it is compared.
    const float w1 = widths[0];
    const float s2 = w1 + widths[1];
    const float s3 = s2 + widths[2];
    const float s4 = s3 + widths[3];

    // Five tests, each on its own; a later one that holds wins. With widths that are not
    // negative at most one holds.
    std::optional<std::string_view> name;
    if (1 <= x && x < w1)
    {
        name = "Rom Name";
    }
    if (w1 <= x && x < s2)
    {
        name = "MicroCode";
    }
    if (s2 <= x && x < s3)
    {
        name = "Playability Level";
    }
    if (s3 <= x && x < s4)
    {
        name = "Relative Speed";
    }
    if (x > s4)
    {
        name = "Comments";
    }
    return name;
}

void ShowListHint(ListModel& list, const std::filesystem::path& programDir, float x)
{
    list.SetPanelText(1, std::string(kListHintPrefix) + ReadListVersion(programDir));
    const std::array<float, 4> widths = {list.ColumnWidth(1), list.ColumnWidth(2),
                                         list.ColumnWidth(3), list.ColumnWidth(4)};
    if (const auto name = ColumnNameAt(x, widths))
    {
        list.SetPanelText(2, std::string(*name));
    }
}

void ShowShowAllHint(ListModel& list)
{
    list.SetPanelText(1, std::string(kShowAllHint));
}

void ShowSearchBoxHint(ListModel& list)
{
    list.SetPanelText(1, std::string(kSearchBoxHint));
}

} // namespace vantorcl
