#pragma once

#include <map>

#include <QAccessible>

#include "ui/runtime/wrapped_accessible.h"

namespace vantorcl
{

// The interface in front of Qt's for a widget that has none of its own, where the bridge tells
// places in Qt's pixels: its place in the screen's pixels, and its children that are no
// widgets (menu items) as interfaces of ours in front of Qt's, placed so too. Widgets among
// its children have interfaces of their own already.
class PlainWidgetAccessible final : public WrappedAccessible
{
public:
    using WrappedAccessible::WrappedAccessible;
    ~PlainWidgetAccessible() override;
    PlainWidgetAccessible(const PlainWidgetAccessible&) = delete;
    PlainWidgetAccessible& operator=(const PlainWidgetAccessible&) = delete;

    // Qt's own hit tests compare the point with its children's places, which are then in two
    // kinds of pixels; so the children are hit here, each by its place in the screen's pixels.
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* child(int index) const override;
    QAccessibleInterface* focusChild() const override;

private:
    QAccessibleInterface* Ours(QAccessibleInterface* child) const;

    // Ours by Qt's, by their ids.
    mutable std::map<QAccessible::Id, QAccessible::Id> m_children;
};

// A child of a widget that is no widget itself (a menu item): Qt's interface, held by its id,
// placed in the screen's pixels of its owner's screen. Qt's interface stays Qt's to delete.
class PlainChildAccessible final : public ForwardingAccessible
{
public:
    using ForwardingAccessible::ForwardingAccessible;
};

} // namespace vantorcl
