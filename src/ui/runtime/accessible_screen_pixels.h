#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where assistive technologies are told places through Qt's AT-SPI bridge (Linux and the other
// Unix desktops), the bridge hands on what an interface's rect() answers and passes the point
// of a hit test to childAt() as it comes, both in Qt's device-independent pixels; but screen
// readers and magnifiers read and give places in the screen's pixels, so on a scaled desktop
// (150 %, 200 %) every extent would be too small and every point too far out. The program's
// interfaces turn their places into the screen's pixels there. Windows' UI Automation bridge
// turns them itself, and macOS counts in points, so there nothing is turned.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define VANTORCL_ACCESSIBLE_IN_QT_PIXELS 1
#else
#define VANTORCL_ACCESSIBLE_IN_QT_PIXELS 0
#endif

namespace vantorcl
{

// A rectangle in global device-independent pixels on the screen of `widget`, in the screen's
// pixels as the bridge must tell it (as it is where the bridge turns it itself). Each edge is
// turned and rounded on its own, so that the rectangle covers the pixels the widget is drawn on.
QRect AccessibleScreenRect(const QRect& rect, const QWidget* widget);

// A point the bridge was given, in the screen's pixels, as a global point in device-independent
// pixels on the screen of `widget` (as it is where the bridge turns it itself).
QPoint AccessibleQtPoint(QPoint point, const QWidget* widget);

} // namespace vantorcl
