#pragma once

class QWidget;

namespace vantorcl
{

// Gives `window`, of a fixed size (its minimum and maximum sizes are one), that size back
// whenever the window manager changes it: some (icewm) resize a window on request whatever
// its size hints say.
void KeepFixedSize(QWidget& window);

} // namespace vantorcl
