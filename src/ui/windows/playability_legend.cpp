/*
 * Builds the legend afresh on each call: the text starts with the heading, then a loop appends the
 * fixed level lines in the order of their table, adding the same line break after each piece.
 */
#include "ui/windows/playability_legend.h"

#include <array>

namespace vantorcl
{
namespace
{

// Exactly as the legend has always read, its spacing and spelling included.
constexpr std::array<const char*, 6> kLevelLines = {
    "0 = Doesn't work at all.",
    "1= Works, but no gfx or very little or only a part works.",
    "2 = Works, but completely Unplayable",
    "3 = Works, but not playable in my opinion, (Same status as '2' but looks or plays a "
    "little better)",
    "4 = Works, and *mostly* playable, although some opinions may differ from mine.",
    "5=Works and fully playable, of course i did not tested all games untill the end, so i "
    "may have some mistakes.",
};

const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

QString PlayabilityLegendText()
{
    QString text = QStringLiteral("Playability Legend:") + kLineBreak;
    for (const char* line : kLevelLines)
    {
        // The lines are plain ASCII, so reading them as Latin-1 gives one character per byte,
        // unchanged.
        text = text + QString::fromLatin1(line) + kLineBreak;
    }
    return text;
}

} // namespace vantorcl
