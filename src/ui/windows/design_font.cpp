/*
 * Copies the form's current font and changes only its point size.
 */
#include "ui/windows/design_font.h"

#include <QFont>
#include <QWidget>

namespace vantorcl
{

void UseDesignFont(QWidget& form)
{
    QFont font = form.font();
    font.setPointSize(8);
    form.setFont(font);
}

} // namespace vantorcl
