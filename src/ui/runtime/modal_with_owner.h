#pragma once

class QWidget;

namespace vantorcl
{

// Keeps a modal window on screen whenever its owner is: where the window manager minimises
// the modal window alone (a minimise asked by a pager, a key or a manager that offers it on
// every window), it is shown again at once; where the owner went down with it, it comes back
// when the owner does. A minimised modal window would leave a blocked main window with
// nothing in front of it. Call it before the window is shown.
void KeepWithOwner(QWidget& modal);

} // namespace vantorcl
