#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

namespace vantorcl
{

// An accessible interface of the program's own in front of Qt's for the same widget: every
// request is passed to Qt's interface unless a subclass answers it itself. Qt offers no
// other way to mend what its own interfaces answer wrongly or to add to them.
//
// Qt's interface is held by its id in the accessibility cache, not by pointer: when the
// application ends with the widget still there, the cache deletes every interface it holds in
// no set order, so Qt's may be gone before this one; it then answers as an invalid object.
class WrappedAccessible : public QAccessibleInterface
{
public:
    WrappedAccessible(QWidget& widget, QAccessibleInterface& qts);
    ~WrappedAccessible() override;
    WrappedAccessible(const WrappedAccessible&) = delete;
    WrappedAccessible& operator=(const WrappedAccessible&) = delete;

    // Qt's interface for the widget, or null once the cache has deleted it.
    QAccessibleInterface* Qts() const { return QAccessible::accessibleInterface(m_qtsId); }
    QWidget* Widget() const { return m_widget; }

    bool isValid() const override;
    QObject* object() const override { return m_widget; }
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

private:
    QPointer<QWidget> m_widget;
    QAccessible::Id m_qtsId;
};

// Makes the interface of `widget` that assistive technologies get the one `make` makes in
// front of Qt's own. Call it right after making the widget: a widget's interface is made the
// first time anything asks for it, and then kept.
using AccessibleMaker = QAccessibleInterface* (*)(QWidget& widget, QAccessibleInterface& qts);
void UseOwnAccessible(QWidget& widget, AccessibleMaker make);

} // namespace vantorcl
