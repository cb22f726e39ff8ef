/*
 * Pushes a wait cursor onto Qt's override stack and pops it on destruction.
 */
#include "ui/runtime/busy_cursor.h"

#include <QApplication>
#include <QCursor>

namespace vantorcl
{

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace vantorcl
