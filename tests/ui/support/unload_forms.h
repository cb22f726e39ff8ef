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

} // namespace vantorcl::testing
