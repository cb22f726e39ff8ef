/*
 * Finds top-level windows by object name and, through an event filter on the application, notes
 * when each name is first shown and which windows are up together. The filter only looks on and
 * lets the events continue. The application object must exist before a watch is made and outlive
 * it.
 */
#include "tests/e2e/window_watch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace vantorcl::testing
{

QStringList VisibleWindows()
{
    QStringList names;
    for (QWidget* window : QApplication::topLevelWidgets())
    {
        if (window->isVisible())
        {
            names.append(window->objectName());
        }
    }
    // Qt promises no order for its top-level widgets; sorting lets tests compare whole lists.
    names.sort();
    return names;
}

QWidget* TopLevelWindow(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
    {
        if (window->objectName() == name)
        {
            return window;
        }
    }
    return nullptr;
}

WindowWatch::WindowWatch()
{
    m_clock.start();
    qApp->installEventFilter(this);
}

WindowWatch::~WindowWatch()
{
    qApp->removeEventFilter(this);
}

qint64 WindowWatch::FirstShownMs(const QString& name) const
{
    for (const Shown& shown : m_shown)
    {
        if (shown.name == name)
        {
            return shown.ms;
        }
    }
    return -1;
}

bool WindowWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
    {
        // The window is visible already while its show event is delivered.
        const QString name = watched->objectName();
        // Later shows of the same name are ignored, so hiding and showing a window again keeps its
        // first time.
        if (FirstShownMs(name) < 0)
        {
            m_shown.push_back({name, m_clock.elapsed()});
        }
        const QStringList visible = VisibleWindows();
        if (visible.size() > 1)
        {
            m_overlaps.push_back(visible);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantorcl::testing
