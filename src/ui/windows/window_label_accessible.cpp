#include "ui/windows/window_label_accessible.h"

#include <QLabel>

#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{

namespace
{

class WindowLabelAccessible final : public WrappedAccessible
{
public:
    using WrappedAccessible::WrappedAccessible;

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto related = WrappedAccessible::relations(match);
        QWidget* window = Widget() != nullptr ? Widget()->window() : nullptr;
        // Qt's relation says what the other object is to this one: the window is labelled.
        if ((match & QAccessible::Labelled) != 0 && window != nullptr)
        {
            if (QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(window))
            {
                related.append({labelled, QAccessible::Labelled});
            }
        }
        return related;
    }
};

} // namespace

void UseWindowLabelAccessible(QLabel& label)
{
    UseOwnAccessible(label,
                     [](QWidget& widget, QAccessibleInterface& qts) -> QAccessibleInterface*
                     { return new WindowLabelAccessible(widget, qts); });
}

} // namespace vantorcl
