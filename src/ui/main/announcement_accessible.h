#pragma once

class QWidget;

namespace vantorcl
{

// Makes `widget` (never shown) a notification of the status bar as assistive technologies see
// it: its name is the message, and its being shown (an ObjectShow event) tells them to read it.
// Qt 6.4's bridge has no announcement of its own to send, and screen readers ignore the name
// changes of a label that has no focus; a notification inside the status bar that appears is
// what they read out at once, by its name alone (without its role). Call it right after making
// the widget.
void UseAnnouncementAccessible(QWidget& widget);

} // namespace vantorcl
