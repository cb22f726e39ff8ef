#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>

namespace vantorcl::testing
{

// Every control below `window`, as assistive technologies see it, that has no name: one
// line each, its role and the object name of its widget. The window's inside areas and
// the list's cells (named by their texts, which may be empty) are not controls.
inline QStringList UnnamedControls(QWidget& window)
{
    QStringList unnamed;
    const auto visit = [&unnamed](const auto& self, QAccessibleInterface* iface) -> void
    {
        if (iface == nullptr)
        {
            return;
        }
        switch (iface->role())
        {
        case QAccessible::Client:
        case QAccessible::Cell:
        case QAccessible::TreeItem:
        case QAccessible::Row:
            break;
        default:
            if (iface->text(QAccessible::Name).isEmpty())
            {
                QObject* object = iface->object();
                unnamed << QStringLiteral("role %1, %2")
                               .arg(iface->role())
                               .arg(object != nullptr ? object->objectName()
                                                      : QStringLiteral("(no object)"));
            }
        }
        for (int i = 0; i < iface->childCount(); ++i)
        {
            self(self, iface->child(i));
        }
    };
    visit(visit, QAccessible::queryAccessibleInterface(&window));
    return unnamed;
}

} // namespace vantorcl::testing
