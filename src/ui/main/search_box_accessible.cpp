/*
 * Answers an accessibility client's text requests for a line edit by standing in front of Qt's own
 * text interface. Requests for an item at, before or after an offset go through one helper, which
 * reads the text from Qt's interface and leaves the boundary search to FindTextItem. The remaining
 * text requests are forwarded, with a neutral answer when there is no Qt interface to ask. The
 * class adds no fields, so text, cursor and selection are read afresh on each call.
 * UseSearchBoxAccessible ties it to a box by handing UseOwnAccessible a factory function.
 */
#include "ui/main/search_box_accessible.h"

#include <QLineEdit>

#include "ui/main/text_items.h"
#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{

namespace
{

// The two-argument text() declared here would hide the text() inherited from WrappedAccessible, so
// a using-declaration brings that one back into view.
class SearchBoxAccessible final : public WrappedAccessible, public QAccessibleTextInterface
{
public:
    using WrappedAccessible::text;
    using WrappedAccessible::WrappedAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The text interface is offered only while Qt's interface has one to forward to.
        if (type == QAccessible::TextInterface && QtsText() != nullptr)
        {
            // The cast is needed because the result is a void pointer: the text interface is a
            // second base, whose address can differ from that of the object.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return WrappedAccessible::interface_cast(type);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        return Item(offset, boundary, TextItemPlace::Before, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        return Item(offset, boundary, TextItemPlace::After, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        return Item(offset, boundary, TextItemPlace::At, startOffset, endOffset);
    }

    // Both offsets are zeroed first, so the caller reads an empty range rather than unset values
    // when there is nothing to forward to.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (const QAccessibleTextInterface* qts = QtsText())
        {
            qts->selection(selectionIndex, startOffset, endOffset);
        }
    }
    int selectionCount() const override
    {
        const QAccessibleTextInterface* qts = QtsText();
        return qts != nullptr ? qts->selectionCount() : 0;
    }
    void addSelection(int startOffset, int endOffset) override
    {
        if (QAccessibleTextInterface* qts = QtsText())
        {
            qts->addSelection(startOffset, endOffset);
        }
    }
    void removeSelection(int selectionIndex) override
    {
        if (QAccessibleTextInterface* qts = QtsText())
        {
            qts->removeSelection(selectionIndex);
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (QAccessibleTextInterface* qts = QtsText())
        {
            qts->setSelection(selectionIndex, startOffset, endOffset);
        }
    }
    int cursorPosition() const override
    {
        const QAccessibleTextInterface* qts = QtsText();
        return qts != nullptr ? qts->cursorPosition() : 0;
    }
    void setCursorPosition(int position) override
    {
        if (QAccessibleTextInterface* qts = QtsText())
        {
            qts->setCursorPosition(position);
        }
    }
    QString text(int startOffset, int endOffset) const override
    {
        const QAccessibleTextInterface* qts = QtsText();
        return qts != nullptr ? qts->text(startOffset, endOffset) : QString();
    }
    int characterCount() const override
    {
        const QAccessibleTextInterface* qts = QtsText();
        return qts != nullptr ? qts->characterCount() : 0;
    }
    QRect characterRect(int offset) const override
    {
        const QAccessibleTextInterface* qts = QtsText();
        return qts != nullptr ? qts->characterRect(offset) : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QAccessibleTextInterface* qts = QtsText();
        // Zero would name the first character, so -1 stands for no offset.
        return qts != nullptr ? qts->offsetAtPoint(point) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        if (QAccessibleTextInterface* qts = QtsText())
        {
            qts->scrollToSubstring(startIndex, endIndex);
        }
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        const QAccessibleTextInterface* qts = QtsText();
        return qts != nullptr ? qts->attributes(offset, startOffset, endOffset) : QString();
    }

private:
    // Looked up on every call and may be null: a client can keep the pointer interface_cast gave
    // it, so the check made there does not cover later calls.
    QAccessibleTextInterface* QtsText() const
    {
        QAccessibleInterface* qts = Qts();
        return qts != nullptr ? qts->textInterface() : nullptr;
    }

    // The text as Qt's interface reads it (a password would read as its echo), and the item
    // asked for; -2 stands for the cursor's place.
    QString Item(int offset, QAccessible::TextBoundaryType boundary, TextItemPlace place,
                 int* startOffset, int* endOffset) const
    {
        const QString shown = text(0, characterCount());
        // Resolved before the search, because FindTextItem gives a meaning only to -1 among
        // negative offsets and would report -2 as outside the text.
        if (offset == -2)
        {
            offset = cursorPosition();
        }
        // With "old rom" the words start at 0, 3 and 4 and the text ends at 7. Offset 5 gives 4 to
        // 7 ("rom") for At, 3 to 4 (the blank) for Before, and the empty 7 to 7 for After.
        const TextItem item = FindTextItem(shown, boundary, offset, place);
        *startOffset = item.start;
        *endOffset = item.end;
        // An offset outside the text leaves both outputs at -1 and returns an empty string.
        return item.start < 0 ? QString() : shown.mid(item.start, item.end - item.start);
    }
};

QAccessibleInterface* MakeSearchBoxAccessible(QWidget& widget, QAccessibleInterface& qts)
{
    return new SearchBoxAccessible(widget, qts);
}

} // namespace

void UseSearchBoxAccessible(QLineEdit& box)
{
    UseOwnAccessible(box, &MakeSearchBoxAccessible);
}

} // namespace vantorcl
