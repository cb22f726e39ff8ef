#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace vantorcl
{

// The program's loaded forms, numbered in the order they were loaded (0 the oldest). A form
// joins when it is created and leaves when it is unloaded or destroyed, so the numbers of
// the forms after it move down by one.
class LoadedForms final
{
public:
    // Adds `form` as the newest loaded form; it leaves by itself when it is destroyed.
    void Add(QWidget* form);

    int Count() const;
    // The form with `number` (0 to Count() - 1), or nullptr outside that range.
    QWidget* At(int number) const;
    bool Contains(const QWidget* form) const;

    // Unloads `form`: it leaves the list at once, disappears from the screen and is
    // destroyed once control returns to the event loop. Nothing happens for a form that is
    // not loaded.
    void Unload(QWidget* form);

private:
    void Remove(const QObject* form);

    std::vector<QPointer<QWidget>> m_forms;
};

} // namespace vantorcl
