#pragma once

#include <QAccessible>
#include <QString>

namespace vantorcl
{

// Where an item of a text lies: from `start` up to, not including, `end`; both -1 when the
// offset asked about lies outside the text.
struct TextItem
{
    int start = -1;
    int end = -1;
    friend bool operator==(const TextItem&, const TextItem&) = default;
};

enum class TextItemPlace
{
    At,
    Before,
    After,
};

// The item of `text` (a character, a word or the blanks between two, a sentence, or the whole
// text as one line) that holds `offset`, or the one before or after that, as assistive
// technologies ask for it. An offset of -1 stands for the end of the text; at the end, the
// item "at" it is empty there, the one before is the last item. Every offset is answered,
// and no search runs past either end of the text.
TextItem FindTextItem(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                      TextItemPlace place);

} // namespace vantorcl
