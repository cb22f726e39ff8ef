#pragma once

#include <QSize>

class QWidget;

namespace vantorcl
{

// Gives `window`, of a fixed size (its minimum and maximum sizes are one), that size and its
// place back whenever the window manager changes them: some (icewm) resize a window on
// request, or make it fill the screen (fullscreen, maximised), whatever its size hints say,
// and put it elsewhere when it leaves that state. A state that fills the screen is left as
// soon as the manager reports it; the place comes back once the manager reports the window
// framed at its own size again. Makes the fixed size one the manager can give first
// (FitFixedSizeToScreen). Creates the native window if it does not exist yet.
void KeepFixedSize(QWidget& window);

// Makes the fixed size of `window` one that an X11 window manager can give on its screen, where
// Qt asks the manager to resize it in steps (ReachableFixedSize). Call it once the window has
// its fixed size, before it is shown; a window of another size, or off X11, is left as it is.
void FitFixedSizeToScreen(QWidget& window);

// The size nearest `designed` (in device-independent pixels, the smaller one of two as near)
// that a window of that fixed size keeps on a screen of `ratio` device pixels to one of Qt's:
// away from 100 % Qt asks the window manager to resize the window in steps of `ratio` rounded
// (2 device pixels at 150 %, whatever its minimum and maximum), and a manager can give only a
// size that is a whole number of those steps. In whole device pixels, as Qt rounds them.
QSize ReachableFixedSize(QSize designed, double ratio);

} // namespace vantorcl
