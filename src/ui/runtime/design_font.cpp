#include "ui/runtime/design_font.h"

#include <QFont>
#include <QWidget>

namespace vantorcl
{

void UseDesignFont(QWidget& form)
{
    QFont font = form.font();
    font.setPointSize(kDesignPointSize);
    form.setFont(font);
}

} // namespace vantorcl
