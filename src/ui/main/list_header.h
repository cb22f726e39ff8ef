#pragma once

#include <QHeaderView>

namespace vantorcl
{

// The list's column headers. The sort indicator (the header's own sort state) is drawn as a
// small arrow along the top edge of the sorted column, pointing up for ascending and down
// for descending, so it takes no room from the header text: at the designed widths every
// text shows whole whether a column is sorted or not.
class ListHeader final : public QHeaderView
{
    Q_OBJECT

public:
    explicit ListHeader(QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

} // namespace vantorcl
