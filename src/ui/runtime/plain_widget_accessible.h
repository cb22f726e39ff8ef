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
// placed in the screen's pixels.
class PlainChildAccessible final : public QAccessibleInterface
{
public:
    PlainChildAccessible(const QWidget* owner, QAccessible::Id qtsId)
        : m_owner(const_cast<QWidget*>(owner)), m_qtsId(qtsId)
    {
    }

    QAccessibleInterface* Qts() const { return QAccessible::accessibleInterface(m_qtsId); }

    bool isValid() const override { return PassOn(Qts(), &QAccessibleInterface::isValid); }
    QObject* object() const override { return PassOn(Qts(), &QAccessibleInterface::object); }
    QWindow* window() const override { return PassOn(Qts(), &QAccessibleInterface::window); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return PassOn(Qts(), &QAccessibleInterface::relations, match);
    }
    QAccessibleInterface* focusChild() const override
    {
        return PassOn(Qts(), &QAccessibleInterface::focusChild);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint qts = AccessibleQtPoint(QPoint(x, y), m_owner);
        return PassOn(Qts(), &QAccessibleInterface::childAt, qts.x(), qts.y());
    }
    QAccessibleInterface* parent() const override
    {
        return PassOn(Qts(), &QAccessibleInterface::parent);
    }
    QAccessibleInterface* child(int index) const override
    {
        return PassOn(Qts(), &QAccessibleInterface::child, index);
    }
    int childCount() const override { return PassOn(Qts(), &QAccessibleInterface::childCount); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return PassOnOr(-1, Qts(), &QAccessibleInterface::indexOfChild, child);
    }
    QString text(QAccessible::Text t) const override
    {
        return PassOn(Qts(), &QAccessibleInterface::text, t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        PassOn(Qts(), &QAccessibleInterface::setText, t, text);
    }
    QRect rect() const override
    {
        return AccessibleScreenRect(PassOn(Qts(), &QAccessibleInterface::rect), m_owner);
    }
    QAccessible::Role role() const override { return PassOn(Qts(), &QAccessibleInterface::role); }
    QAccessible::State state() const override
    {
        return PassOn(Qts(), &QAccessibleInterface::state);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return PassOn(Qts(), &QAccessibleInterface::interface_cast, type);
    }

private:
    QPointer<QWidget> m_owner;
    QAccessible::Id m_qtsId;
};

} // namespace vantorcl
