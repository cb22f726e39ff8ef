// The items of a text as assistive technologies ask for them: at, before and after every
// offset, for every kind of boundary, and never a search past either end.
#include <QAccessible>
#include <QString>
#include <gtest/gtest.h>

#include "ui/main/text_items.h"

namespace vantorcl
{

// A failing row shows the item as its range; GoogleTest finds this beside TextItem.
void PrintTo(const TextItem& item, std::ostream* out)
{
    *out << "[" << item.start << ", " << item.end << ")";
}

namespace testing
{
namespace
{

TEST(FindTextItem, AnswersEveryOffsetForEveryBoundary)
{
    using B = QAccessible::TextBoundaryType;
    using P = TextItemPlace;
    struct Case
    {
        const char* name;
        const char* text;
        B boundary;
        int offset;
        P place;
        TextItem expected;
    };
    const Case cases[] = {
        // Words, and the blanks between them, are items of their own.
        {"a word at its start", "hello world", B::WordBoundary, 0, P::At, {0, 5}},
        {"a word inside it", "hello world", B::WordBoundary, 8, P::At, {6, 11}},
        {"the blank between", "hello world", B::WordBoundary, 5, P::At, {5, 6}},
        {"at the end: nothing there", "hello world", B::WordBoundary, 11, P::At, {11, 11}},
        {"-1 is the end", "hello world", B::WordBoundary, -1, P::At, {11, 11}},
        {"before the end: the last word", "hello world", B::WordBoundary, 11, P::Before, {6, 11}},
        {"before -1: the last word", "hello world", B::WordBoundary, -1, P::Before, {6, 11}},
        {"before the first word", "hello world", B::WordBoundary, 3, P::Before, {0, 0}},
        {"after the first word", "hello world", B::WordBoundary, 3, P::After, {5, 6}},
        {"after the last word", "hello world", B::WordBoundary, 7, P::After, {11, 11}},
        {"after the end", "hello world", B::WordBoundary, 11, P::After, {11, 11}},
        {"beyond the end", "hello world", B::WordBoundary, 12, P::At, {-1, -1}},
        {"before the start", "hello world", B::WordBoundary, -3, P::Before, {-1, -1}},
        // Characters.
        {"a character", "hello world", B::CharBoundary, 4, P::At, {4, 5}},
        {"the character before the end", "hello world", B::CharBoundary, 11, P::Before, {10, 11}},
        {"the character after", "hello world", B::CharBoundary, 0, P::After, {1, 2}},
        // Sentences.
        {"a sentence", "One. Two.", B::SentenceBoundary, 6, P::At, {5, 9}},
        {"the first sentence", "One. Two.", B::SentenceBoundary, 0, P::At, {0, 5}},
        {"the sentence before the end", "One. Two.", B::SentenceBoundary, 9, P::Before, {5, 9}},
        {"a sentence at -1", "hello world", B::SentenceBoundary, -1, P::At, {11, 11}},
        // A line and a paragraph are the whole text.
        {"the line", "hello world", B::LineBoundary, 4, P::At, {0, 11}},
        {"the line before the end", "hello world", B::LineBoundary, 11, P::Before, {0, 11}},
        {"the paragraph", "hello world", B::ParagraphBoundary, 0, P::At, {0, 11}},
        {"no boundary", "hello world", B::NoBoundary, 2, P::After, {11, 11}},
        // An empty text has one empty item.
        {"an empty text, a word", "", B::WordBoundary, 0, P::At, {0, 0}},
        {"an empty text at -1", "", B::SentenceBoundary, -1, P::Before, {0, 0}},
        {"an empty text beyond", "", B::CharBoundary, 1, P::After, {-1, -1}},
        // Blanks alone, and a letter outside the BMP, which is two UTF-16 units.
        {"blanks only", "   ", B::WordBoundary, 3, P::Before, {0, 3}},
        {"a pair of surrogates is one character",
         "a\xF0\x9F\x98\x80",
         B::CharBoundary,
         1,
         P::At,
         {1, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindTextItem(QString::fromUtf8(c.text), c.boundary, c.offset, c.place),
                  c.expected);
    }
}

} // namespace
} // namespace testing
} // namespace vantorcl
