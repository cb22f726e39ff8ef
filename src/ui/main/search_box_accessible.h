#pragma once

class QLineEdit;

namespace vantorcl
{

// Makes the text of `box`, as assistive technologies read it, answer the requests for a
// character, word, sentence or line at, before or after an offset by a boundary search of
// the program's own: Qt's own search for a word or a sentence at the end of the text, or at
// -1, never ends (Qt 6.4), so a screen reader's word echo would freeze the window. Every
// other request is Qt's own; built with a later Qt, so is the box's whole interface. Call it
// once, right after making the box.
void UseSearchBoxAccessible(QLineEdit& box);

} // namespace vantorcl
