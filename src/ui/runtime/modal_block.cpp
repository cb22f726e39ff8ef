#include "ui/runtime/modal_block.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace vantorcl
{
namespace
{

// Whether `window` is `ancestor` or lies on it (transient child windows included).
bool OwnedBy(const QWindow* window, const QWindow* ancestor)
{
    for (const QWindow* w = window; w != nullptr;
         w = w->transientParent() != nullptr ? w->transientParent() : w->parent())
    {
        if (w == ancestor)
        {
            return true;
        }
    }
    return false;
}

} // namespace

bool BlockedByModalWindow(const QWindow& window)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr || window.type() == Qt::Popup || window.type() == Qt::ToolTip ||
        OwnedBy(&window, modal))
    {
        return false;
    }
    if (modal->modality() == Qt::WindowModal)
    {
        // Blocks only the windows it lies on.
        return OwnedBy(modal, &window);
    }
    return true;
}

bool BlockedByModalWindow(const QWidget& widget)
{
    const QWidget* window = widget.window();
    const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
    return handle != nullptr && BlockedByModalWindow(*handle);
}

} // namespace vantorcl
