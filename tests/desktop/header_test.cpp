// The list's column headers as drawn on a real screen with the system's fonts: every text
// whole at the designed widths, sorted or not, and the sort arrow pointing the way the rows
// run.
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "tests/ui/main/form2_fixture.h"

namespace vantorcl
{
namespace
{

// Text and arrow are drawn dark on the light face of a header.
bool IsInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The smallest rectangle holding every pixel for which `take` holds, or nothing.
template <typename Take> std::optional<QRect> BoundsOf(const QImage& image, Take take)
{
    std::optional<QRect> bounds;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            if (take(x, y))
            {
                const QRect dot(x, y, 1, 1);
                bounds = bounds ? bounds->united(dot) : dot;
            }
        }
    }
    return bounds;
}

std::optional<QRect> InkBounds(const QImage& image)
{
    return BoundsOf(image, [&](int x, int y) { return IsInk(image.pixel(x, y)); });
}

class HeaderTest : public testing::Form2Test
{
protected:
    QHeaderView& Header() const { return *ListView().header(); }

    // Column `section` (from 0) of the header as it is drawn now.
    QImage Section(int section) const
    {
        QHeaderView& header = Header();
        const QRect place(header.sectionViewportPosition(section), 0, header.sectionSize(section),
                          header.viewport()->height());
        return header.viewport()->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    }

    void Click(int section)
    {
        QHeaderView& header = Header();
        const QPoint centre(header.sectionViewportPosition(section) +
                                header.sectionSize(section) / 2,
                            header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, centre);
    }
};

TEST_F(HeaderTest, EveryTextShowsWholeAtTheDesignedWidthsWithAndWithoutTheArrow)
{
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    QHeaderView& header = Header();
    for (int section = 0; section < header.count(); ++section)
    {
        const QString text = header.model()->headerData(section, Qt::Horizontal).toString();
        SCOPED_TRACE(text.toStdString());
        const int designed = header.sectionSize(section);
        const QImage plain = Section(section);
        const std::optional<QRect> ink = InkBounds(plain);
        ASSERT_TRUE(ink.has_value());

        // The same text with all the room it could want: as wide and as high as at the
        // designed width, so none of it was cut or shortened there.
        header.resizeSection(section, designed + 300);
        const std::optional<QRect> roomy = InkBounds(Section(section));
        header.resizeSection(section, designed);
        ASSERT_TRUE(roomy.has_value());
        EXPECT_LE(std::abs(ink->width() - roomy->width()), 1)
            << "drawn " << ink->width() << " px wide, whole " << roomy->width();
        EXPECT_EQ(ink->height(), roomy->height());

        // Sorted by it, either way: the text is drawn exactly as unsorted, and the arrow is a
        // small mark of its own that covers none of it and points up for ascending rows
        // (the first click sorts descending). A click on Comment sorts by the column chosen
        // before, so it never shows the arrow.
        const std::vector<Qt::SortOrder> orders =
            section < header.count() - 1
                ? std::vector<Qt::SortOrder>{Qt::DescendingOrder, Qt::AscendingOrder}
                : std::vector<Qt::SortOrder>{};
        for (const Qt::SortOrder order : orders)
        {
            SCOPED_TRACE(order == Qt::AscendingOrder ? "ascending" : "descending");
            Click(section);
            ASSERT_TRUE(header.isSortIndicatorShown());
            ASSERT_EQ(header.sortIndicatorSection(), section);
            ASSERT_EQ(header.sortIndicatorOrder(), order);
            const QImage sorted = Section(section);
            ASSERT_EQ(sorted.size(), plain.size());
            const std::optional<QRect> arrow = BoundsOf(
                sorted, [&](int x, int y) { return sorted.pixel(x, y) != plain.pixel(x, y); });
            ASSERT_TRUE(arrow.has_value()) << "no arrow drawn";
            EXPECT_LE(arrow->width(), 9);
            EXPECT_LE(arrow->height(), 6);
            EXPECT_FALSE(arrow->intersects(*ink)) << "the arrow covers the text";

            // Its ink row by row: a tip at the top widens downwards for ascending.
            const auto inkInRow = [&](int y)
            {
                int count = 0;
                for (int x = arrow->left(); x <= arrow->right(); ++x)
                {
                    count += IsInk(sorted.pixel(x, y)) ? 1 : 0;
                }
                return count;
            };
            const int top = inkInRow(arrow->top());
            const int bottom = inkInRow(arrow->bottom());
            if (order == Qt::AscendingOrder)
            {
                EXPECT_LT(top, bottom) << "the arrow does not point up";
            }
            else
            {
                EXPECT_GT(top, bottom) << "the arrow does not point down";
            }
        }
    }
}

} // namespace
} // namespace vantorcl
