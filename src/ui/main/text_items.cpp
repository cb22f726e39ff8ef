#include "ui/main/text_items.h"

#include <vector>

#include <QTextBoundaryFinder>

namespace vantorcl
{

namespace
{

// The offsets where the items of `boundary` begin, and the end of the text last.
std::vector<int> ItemStarts(const QString& text, QAccessible::TextBoundaryType boundary)
{
    const int size = static_cast<int>(text.size());
    std::vector<int> starts = {0};
    QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
    switch (boundary)
    {
    case QAccessible::CharBoundary:
        type = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        type = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        type = QTextBoundaryFinder::Sentence;
        break;
    default:
        // A search box has one line, which is also its one paragraph.
        if (size > 0)
        {
            starts.push_back(size);
        }
        return starts;
    }
    QTextBoundaryFinder finder(type, text);
    // A word's boundaries also fall between its letters where a line may break; only the
    // ends of words (and so of the blanks between them) count.
    const QTextBoundaryFinder::BoundaryReasons wanted =
        type == QTextBoundaryFinder::Word
            ? QTextBoundaryFinder::BoundaryReasons(QTextBoundaryFinder::StartOfItem |
                                                   QTextBoundaryFinder::EndOfItem)
            : QTextBoundaryFinder::BoundaryReasons();
    for (qsizetype at = finder.toNextBoundary(); at > starts.back() && at < size;
         at = finder.toNextBoundary())
    {
        if (wanted == QTextBoundaryFinder::BoundaryReasons() ||
            (finder.boundaryReasons() & wanted) != 0)
        {
            starts.push_back(static_cast<int>(at));
        }
    }
    if (size > 0)
    {
        starts.push_back(size);
    }
    return starts;
}

} // namespace

TextItem FindTextItem(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                      TextItemPlace place)
{
    const int size = static_cast<int>(text.size());
    if (offset == -1)
    {
        offset = size;
    }
    if (offset < 0 || offset > size)
    {
        return {};
    }
    const std::vector<int> starts = ItemStarts(text, boundary);
    // The item that holds the offset: the last that starts at or before it. At the end of
    // the text, that is the empty item there.
    const int last = static_cast<int>(starts.size()) - 1;
    int item = 0;
    while (item < last && starts[static_cast<std::size_t>(item) + 1] <= offset)
    {
        ++item;
    }
    const auto span = [&starts, size](int i) -> TextItem
    {
        if (i < 0)
        {
            return {0, 0};
        }
        if (i >= static_cast<int>(starts.size()) - 1)
        {
            return {size, size};
        }
        return {starts[static_cast<std::size_t>(i)], starts[static_cast<std::size_t>(i) + 1]};
    };
    switch (place)
    {
    case TextItemPlace::At:
        return span(item);
    case TextItemPlace::Before:
        return span(item - 1);
    case TextItemPlace::After:
        return span(item + 1);
    }
    return {};
}

} // namespace vantorcl
