#pragma once

class QLabel;

namespace vantorcl
{

// Makes `label` tell assistive technologies that it is a label of its window (a text of a box
// that says what the box is), not a loose text of the window: a screen reader then reads it
// with the window, as the window's description holds it, rather than as a label of its own.
// Qt's way to say so, a buddy, would also take an ampersand in the text for a mnemonic and
// hide it. Call it once, right after making the label.
void UseWindowLabelAccessible(QLabel& label);

} // namespace vantorcl
