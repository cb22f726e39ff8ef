// The rules the window fences decide by, offscreen: the fixed sizes a window manager can give
// at each scale.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "ui/runtime/fixed_size.h"

namespace vantorcl
{
namespace
{

struct SizeCase
{
    const char* name;
    QSize designed;
    double ratio;
    QSize reachable;
};

// The resize step Qt asks for: none at 100 %, one of its pixels rounded elsewhere.
int Step(double ratio)
{
    return ratio == 1.0 ? 1 : static_cast<int>(std::lround(ratio));
}

TEST(FixedSize, IsAWholeNumberOfTheResizeStepsAtEveryScale)
{
    const std::vector<SizeCase> cases = {
        {"100 %: as designed", {382, 174}, 1.0, {382, 174}},
        {"125 %: steps of one pixel", {382, 174}, 1.25, {382, 174}},
        // 573 x 261 device pixels, odd: 572 x 260.
        {"150 %: the About box", {382, 174}, 1.5, {381, 173}},
        // 644 x 225: 644 x 224.
        {"150 %: the legend", {429, 150}, 1.5, {429, 149}},
        {"150 %: even already", {380, 176}, 1.5, {380, 176}},
        {"200 %: every size", {382, 173}, 2.0, {382, 173}},
        // Steps of 3 device pixels.
        {"250 %", {100, 101}, 2.5, {102, 102}},
        {"175 %: the smaller of two as near", {101, 100}, 1.75, {103, 98}},
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QSize reachable = ReachableFixedSize(c.designed, c.ratio);
        EXPECT_EQ(reachable, c.reachable);
        const int step = Step(c.ratio);
        EXPECT_EQ(std::lround(reachable.width() * c.ratio) % step, 0);
        EXPECT_EQ(std::lround(reachable.height() * c.ratio) % step, 0);
    }
}

} // namespace
} // namespace vantorcl
