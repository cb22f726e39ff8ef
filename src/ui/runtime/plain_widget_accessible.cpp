#include "ui/runtime/plain_widget_accessible.h"

namespace vantorcl
{

PlainWidgetAccessible::~PlainWidgetAccessible()
{
    // An id the cache no longer holds is passed over.
    for (const auto& [qts, ours] : m_children)
    {
        QAccessible::deleteAccessibleInterface(ours);
    }
}

QAccessibleInterface* PlainWidgetAccessible::childAt(int x, int y) const
{
    for (int index = childCount() - 1; index >= 0; --index)
    {
        QAccessibleInterface* found = child(index);
        if (found != nullptr && found->isValid() && !found->state().invisible &&
            found->rect().contains(x, y))
        {
            return found;
        }
    }
    return nullptr;
}

QAccessibleInterface* PlainWidgetAccessible::child(int index) const
{
    return Ours(WrappedAccessible::child(index));
}

QAccessibleInterface* PlainWidgetAccessible::focusChild() const
{
    return Ours(WrappedAccessible::focusChild());
}

QAccessibleInterface* PlainWidgetAccessible::Ours(QAccessibleInterface* child) const
{
    // Ours is held in the cache under the child's object (a menu's action), so Qt's interface
    // hands it out from then on.
    if (child == nullptr || (child->object() != nullptr && child->object()->isWidgetType()) ||
        dynamic_cast<PlainChildAccessible*>(child) != nullptr)
    {
        return child;
    }
    const QAccessible::Id qtsId = QAccessible::uniqueId(child);
    const auto known = m_children.find(qtsId);
    if (known != m_children.end())
    {
        if (QAccessibleInterface* ours = QAccessible::accessibleInterface(known->second))
        {
            return ours;
        }
        m_children.erase(known);
    }
    // Ours for children whose Qt interfaces are gone (a menu's action deleted) go too.
    for (auto it = m_children.begin(); it != m_children.end();)
    {
        if (QAccessible::accessibleInterface(it->first) == nullptr)
        {
            QAccessible::deleteAccessibleInterface(it->second);
            it = m_children.erase(it);
        }
        else
        {
            ++it;
        }
    }
    auto* ours = new PlainChildAccessible(Widget(), qtsId);
    m_children.emplace(qtsId, QAccessible::registerAccessibleInterface(ours));
    return ours;
}

} // namespace vantorcl
