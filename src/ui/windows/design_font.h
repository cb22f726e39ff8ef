#pragma once

class QWidget;

namespace vantorcl
{

// The windows' places and sizes were laid out for an 8-point face: at that size the labels'
// fixed boxes hold their texts. Gives `form` that size of the application's face; its
// controls, having no font of their own, take it from the form.
void UseDesignFont(QWidget& form);

} // namespace vantorcl
