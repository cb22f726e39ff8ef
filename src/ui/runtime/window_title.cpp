#include "ui/runtime/window_title.h"

#include <QWidget>

namespace vantorcl
{

void SetLiteralWindowTitle(QWidget& window, const QString& title)
{
    // Qt shows a doubled placeholder as one placeholder's text.
    QString escaped = title;
    escaped.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    window.setWindowTitle(escaped);
}

} // namespace vantorcl
