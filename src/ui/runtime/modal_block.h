#pragma once

class QWidget;
class QWindow;

namespace vantorcl
{

// Whether a modal window open now blocks `window` (or the window of `widget`): it takes no
// mouse, keys or other user input until the modal window closes. A modal window blocks every
// other window of the program, or only its owner's, as its modality says; never itself, the
// windows it owns or pop-ups.
bool BlockedByModalWindow(const QWindow& window);
bool BlockedByModalWindow(const QWidget& widget);

} // namespace vantorcl
