#include "ui/main/announcement_accessible.h"

#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{
namespace
{

class AnnouncementAccessible final : public WrappedAccessible
{
public:
    using WrappedAccessible::WrappedAccessible;

    QAccessible::Role role() const override { return QAccessible::Notification; }
    // Only the message is read: no description after it.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? WrappedAccessible::text(t) : QString();
    }
};

QAccessibleInterface* MakeAnnouncementAccessible(QWidget& widget, QAccessibleInterface& qts)
{
    return new AnnouncementAccessible(widget, qts);
}

} // namespace

void UseAnnouncementAccessible(QWidget& widget)
{
    UseOwnAccessible(widget, &MakeAnnouncementAccessible);
}

} // namespace vantorcl
