#include "ui/main/list_header.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleOptionHeaderV2>

namespace vantorcl
{
namespace
{

// The arrow: a triangle this wide and this high, one pixel below the section's top edge,
// in a strip that the header keeps above its texts.
constexpr int kArrowWidth = 7;
constexpr int kArrowHeight = 4;
constexpr int kArrowTop = 1;
constexpr int kArrowStrip = kArrowTop + kArrowHeight;

} // namespace

ListHeader::ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void ListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
    {
        return;
    }
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    // The style would take the arrow's room from the text; the arrow is drawn below instead.
    const bool sorted = option.sortIndicator != QStyleOptionHeader::None;
    option.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    painter->setClipRect(rect);
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    // The text keeps clear of the strip at the top, centred in the rest as on any header.
    option.rect = style()
                      ->subElementRect(QStyle::SE_HeaderLabel, &option, this)
                      .adjusted(0, kArrowStrip, 0, 0);
    style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
    if (sorted)
    {
        const bool ascending = sortIndicatorOrder() == Qt::AscendingOrder;
        const int left = rect.left() + (rect.width() - kArrowWidth) / 2;
        const int top = rect.top() + kArrowTop;
        const int bottom = top + kArrowHeight - 1;
        const int tip = ascending ? top : bottom;
        const int base = ascending ? bottom : top;
        QPolygon arrow;
        arrow << QPoint(left, base) << QPoint(left + kArrowWidth - 1, base)
              << QPoint(left + kArrowWidth / 2, tip);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPolygon(arrow);
    }
    painter->restore();
}

QSize ListHeader::sectionSizeFromContents(int logicalIndex) const
{
    return QHeaderView::sectionSizeFromContents(logicalIndex) + QSize(0, kArrowStrip);
}

} // namespace vantorcl
