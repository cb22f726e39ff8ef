#pragma once

#include <QString>

class QWidget;

namespace vantorcl
{

// Gives `window` the caption `title`, shown exactly as it reads. Qt takes "[*]" in a title
// for the place of its unsaved-changes mark and drops it; a caption built from a data file
// may hold those three characters as text.
void SetLiteralWindowTitle(QWidget& window, const QString& title);

} // namespace vantorcl
