#pragma once

class QWidget;

namespace vantorcl
{

// The windows' places and sizes were laid out for an 8-point face: at that size the labels'
// fixed boxes and the list's column widths hold their texts.
inline constexpr int kDesignPointSize = 8;

// Gives `form` the design size of the application's face (on Windows, of the system's dialog
// face); its controls, having no font of their own, take it from the form.
void UseDesignFont(QWidget& form);

} // namespace vantorcl
