#pragma once

#include <QCoreApplication>
#include <QEvent>

#include "ui/runtime/loaded_forms.h"

namespace vantorcl::testing
{

// Destroys the forms unloaded so far: an unloaded form is deleted once control returns to
// the event loop, which a test does not wait for.
inline void DeleteUnloaded()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Unloads every form still loaded, the newest first, and destroys them. Unloading, unlike
// closing, ends nothing, so the next test starts on a clean slate.
inline void UnloadAll(LoadedForms& forms)
{
    while (forms.Count() > 0)
    {
        forms.Unload(forms.At(forms.Count() - 1));
    }
    DeleteUnloaded();
}

// Unloads every form of `forms` when it goes out of scope, however the test ended: a form a
// test leaves behind is still a top-level window, which the next test would find by its name.
class UnloadAtEnd final
{
public:
    explicit UnloadAtEnd(LoadedForms& forms) : m_forms(forms) {}
    ~UnloadAtEnd() { UnloadAll(m_forms); }

    UnloadAtEnd(const UnloadAtEnd&) = delete;
    UnloadAtEnd& operator=(const UnloadAtEnd&) = delete;

private:
    LoadedForms& m_forms;
};

} // namespace vantorcl::testing
