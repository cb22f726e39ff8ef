#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <utility>

#include "ui/runtime/accessible_screen_pixels.h"

// The Qt whose accessible interfaces have the faults that the program's own interfaces fence
// (Debian 12's 6.4, from which the Windows build's Qt is made too). Each fence says which
// request it fences and what Qt gets wrong there; one that is there for nothing but such a
// fault is compiled only while this holds, so that a later Qt is asked directly, and the tests
// that show each fault tell whether that Qt still has it.
#define VANTORCL_QT_ACCESSIBLE_FAULTS (QT_VERSION < QT_VERSION_CHECK(6, 5, 0))

namespace vantorcl
{

// Passes `request` with `args` to `qts`, one of Qt's interfaces, or answers `absent` when
// there is none (the accessibility cache has deleted it, or its object has no such interface).
// Every request that the program's interfaces hand on to Qt's goes through here.
template <typename Qts, typename Request, typename... Args>
auto PassOnOr(std::invoke_result_t<Request, Qts&, Args...> absent, Qts* qts, Request request,
              Args&&... args)
{
    return qts != nullptr ? std::invoke(request, *qts, std::forward<Args>(args)...) : absent;
}

// The same with the answer of nothing for `absent`: no interface, no text, 0, false, no role;
// a request that answers nothing is then not made.
template <typename Qts, typename Request, typename... Args>
auto PassOn(Qts* qts, Request request, Args&&... args)
{
    using Result = std::invoke_result_t<Request, Qts&, Args...>;
    if (qts == nullptr)
    {
        return Result();
    }
    return std::invoke(request, *qts, std::forward<Args>(args)...);
}

// An accessible interface of the program's own in front of one of Qt's: every request is
// passed to Qt's interface unless a subclass answers it itself. Qt offers no other way to mend
// what its own interfaces answer wrongly or to add to them. Its place (rect) is in the
// screen's pixels, and so is the point of childAt, which Qt's interface is given in its own
// pixels (accessible_screen_pixels.h), on the screen of `owner`.
//
// Qt's interface is held by its id in the accessibility cache, not by pointer: when the
// application ends with the widget still there, the cache deletes every interface it holds in
// no set order, so Qt's may be gone before this one; it then answers as an invalid object.
class ForwardingAccessible : public QAccessibleInterface
{
public:
    ForwardingAccessible(const QWidget* owner, QAccessible::Id qtsId)
        : m_owner(const_cast<QWidget*>(owner)), m_qtsId(qtsId)
    {
    }

    // Qt's interface, or null once the cache has deleted it.
    QAccessibleInterface* Qts() const { return QAccessible::accessibleInterface(m_qtsId); }
    QAccessible::Id QtsId() const { return m_qtsId; }
    // The widget on whose screen the places are (the interface's own widget, or its owner's).
    QWidget* Owner() const { return m_owner; }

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
    QColor foregroundColor() const override
    {
        return PassOn(Qts(), &QAccessibleInterface::foregroundColor);
    }
    QColor backgroundColor() const override
    {
        return PassOn(Qts(), &QAccessibleInterface::backgroundColor);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return PassOn(Qts(), &QAccessibleInterface::interface_cast, type);
    }

private:
    QPointer<QWidget> m_owner;
    QAccessible::Id m_qtsId;
};

// The interface in front of Qt's for a widget: the widget is its object, and Qt's interface
// goes with it.
class WrappedAccessible : public ForwardingAccessible
{
public:
    WrappedAccessible(QWidget& widget, QAccessibleInterface& qts);
    ~WrappedAccessible() override;
    WrappedAccessible(const WrappedAccessible&) = delete;
    WrappedAccessible& operator=(const WrappedAccessible&) = delete;

    QWidget* Widget() const { return Owner(); }

    bool isValid() const override { return Widget() != nullptr && ForwardingAccessible::isValid(); }
    QObject* object() const override { return Widget(); }
};

// Makes the interface of `widget` that assistive technologies get the one `make` makes in
// front of Qt's own. Call it right after making the widget: a widget's interface is made the
// first time anything asks for it, and then kept.
using AccessibleMaker = QAccessibleInterface* (*)(QWidget& widget, QAccessibleInterface& qts);
void UseOwnAccessible(QWidget& widget, AccessibleMaker make);

// Where the accessibility bridge tells places in Qt's pixels, puts an interface of ours in
// front of Qt's for every widget of the program that has none of its own, so that every place
// is told in the screen's pixels (its non-widget children too: menu items). Call it before the
// first window is shown.
void UseAccessibleScreenPixels();

} // namespace vantorcl
