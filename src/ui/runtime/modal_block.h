#pragma once

class QWidget;
class QWindow;

namespace vantorcl
{

// Whether a modal window open now blocks `window` (or the window of `widget`): it takes no
// mouse, keys or other user input until the modal window closes. This is Qt's own answer, as
// Qt tells it to each window it blocks and unblocks: it walks every modal window open, the
// last shown first; a window-modal one blocks the windows it lies on and every other window
// of theirs (its siblings), an application-modal one every other window; none blocks itself,
// the windows it owns or pop-ups.
bool BlockedByModalWindow(const QWindow& window);
bool BlockedByModalWindow(const QWidget& widget);

} // namespace vantorcl
