#pragma once

class QWidget;

namespace vantorcl
{

// Gives `window`, of a fixed size (its minimum and maximum sizes are one), that size and its
// place back whenever the window manager changes them: some (icewm) resize a window on
// request, or make it fill the screen (fullscreen, maximised), whatever its size hints say,
// and put it elsewhere when it leaves that state. A state that fills the screen is left at
// once.
void KeepFixedSize(QWidget& window);

} // namespace vantorcl
