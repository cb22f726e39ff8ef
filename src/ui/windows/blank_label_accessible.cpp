/*
 * Withholds a label's name and replaces its role while its text is blanks only, testing the text
 * anew at each such request and otherwise leaving the answer to WrappedAccessible.
 */
#include "ui/windows/blank_label_accessible.h"

#include <QLabel>

#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{

namespace
{

class BlankLabelAccessible final : public WrappedAccessible
{
public:
    using WrappedAccessible::WrappedAccessible;

    QString text(QAccessible::Text t) const override
    {
        return Blank() && t == QAccessible::Name ? QString() : WrappedAccessible::text(t);
    }
    QAccessible::Role role() const override
    {
        return Blank() ? QAccessible::Client : WrappedAccessible::role();
    }

private:
    bool Blank() const
    {
        const auto* label = qobject_cast<const QLabel*>(Widget());
        // An empty text does not count as blank: "" fails the second test, three spaces pass them
        // all, and " a " fails the last.
        return label != nullptr && !label->text().isEmpty() && label->text().trimmed().isEmpty();
    }
};

QAccessibleInterface* MakeBlankLabelAccessible(QWidget& widget, QAccessibleInterface& qts)
{
    return new BlankLabelAccessible(widget, qts);
}

} // namespace

void UseBlankLabelAccessible(QLabel& label)
{
    UseOwnAccessible(label, &MakeBlankLabelAccessible);
}

} // namespace vantorcl
