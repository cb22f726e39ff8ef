#include "ui/main/search_box_accessible.h"

#include <QEvent>
#include <QLineEdit>
#include <QMetaObject>

#include "ui/main/text_items.h"
#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{

#if VANTORCL_QT_ACCESSIBLE_FAULTS

namespace
{

// textBeforeOffset, textAtOffset, textAfterOffset: Qt 6.4's search for the word or sentence
// at the end of the text, or at offset -1, never ends. They are answered by a search of the
// program's own over the same text; every other request is Qt's.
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

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        PassOn(QtsText(), &QAccessibleTextInterface::selection, selectionIndex, startOffset,
               endOffset);
    }
    int selectionCount() const override
    {
        return PassOn(QtsText(), &QAccessibleTextInterface::selectionCount);
    }
    void addSelection(int startOffset, int endOffset) override
    {
        PassOn(QtsText(), &QAccessibleTextInterface::addSelection, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        PassOn(QtsText(), &QAccessibleTextInterface::removeSelection, selectionIndex);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        PassOn(QtsText(), &QAccessibleTextInterface::setSelection, selectionIndex, startOffset,
               endOffset);
    }
    int cursorPosition() const override
    {
        return PassOn(QtsText(), &QAccessibleTextInterface::cursorPosition);
    }
    void setCursorPosition(int position) override
    {
        PassOn(QtsText(), &QAccessibleTextInterface::setCursorPosition, position);
    }
    QString text(int startOffset, int endOffset) const override
    {
        return PassOn(QtsText(), &QAccessibleTextInterface::text, startOffset, endOffset);
    }
    int characterCount() const override
    {
        return PassOn(QtsText(), &QAccessibleTextInterface::characterCount);
    }
    QRect characterRect(int offset) const override
    {
        return AccessibleScreenRect(
            PassOn(QtsText(), &QAccessibleTextInterface::characterRect, offset), Widget());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return PassOnOr(-1, QtsText(), &QAccessibleTextInterface::offsetAtPoint,
                        AccessibleQtPoint(point, Widget()));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        PassOn(QtsText(), &QAccessibleTextInterface::scrollToSubstring, startIndex, endIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return PassOn(QtsText(), &QAccessibleTextInterface::attributes, offset, startOffset,
                      endOffset);
    }

private:
    QAccessibleTextInterface* QtsText() const
    {
        return PassOn(Qts(), &QAccessibleInterface::textInterface);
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

// Once the box has told of its focus, its caret is told again: a screen reader passes over a
// caret move that a newer one in the same object follows (Orca does), so the one told before
// the focus goes unread, the focus is read as a focus, and the newer move is the caret's in
// the box it is in.
class CaretToldAfterFocus final : public QObject
{
public:
    explicit CaretToldAfterFocus(QLineEdit& box) : QObject(&box), m_box(box)
    {
        box.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_box && event->type() == QEvent::FocusIn)
        {
            // Qt tells of the focus right after this event is handled.
            QMetaObject::invokeMethod(this, &CaretToldAfterFocus::TellCaret, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void TellCaret()
    {
        if (QAccessible::isActive() && m_box.hasFocus())
        {
            QAccessibleTextCursorEvent caret(&m_box, m_box.cursorPosition());
            QAccessible::updateAccessibility(&caret);
        }
    }

    QLineEdit& m_box;
};

} // namespace

void UseSearchBoxAccessible(QLineEdit& box)
{
    UseOwnAccessible(box, &MakeSearchBoxAccessible);
    new CaretToldAfterFocus(box);
}

#else

void UseSearchBoxAccessible(QLineEdit&) {}

#endif

} // namespace vantorcl
