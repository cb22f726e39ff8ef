#include "ui/runtime/design_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace vantorcl
{

namespace
{

#ifdef Q_OS_WIN
// The face of the system's dialogs (its message font: Segoe UI on today's Windows, Tahoma
// before it and under Wine), named for the whole form: Windows gives item views and headers
// a face of their own otherwise (the icon title font), and a face Qt does not find falls back
// to a serif one. Tahoma follows for a platform that knows no system font (offscreen).
QStringList DesignFamilies()
{
    QStringList families = QFontDatabase::systemFont(QFontDatabase::GeneralFont).families();
    families.append(QStringLiteral("Tahoma"));
    return families;
}
#endif

} // namespace

void UseDesignFont(QWidget& form)
{
    QFont font = form.font();
#ifdef Q_OS_WIN
    font.setFamilies(DesignFamilies());
#endif
    font.setPointSize(kDesignPointSize);
    form.setFont(font);
}

} // namespace vantorcl
