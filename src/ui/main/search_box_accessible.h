#pragma once

class QLineEdit;

namespace vantorcl
{

// Makes the text of `box`, as assistive technologies read it, answer the requests for a
// character, word, sentence or line at, before or after an offset by a boundary search of
// the program's own: Qt's own search for a word or a sentence at the end of the text, or at
// -1, never ends (Qt 6.4), so a screen reader's word echo would freeze the window. Every
// other request is Qt's own; built with a later Qt, so is the box's whole interface.
// Also with Qt 6.4, the box tells assistive technologies of its focus only after it has told
// them that its caret moved (to where it stands in the box just entered); a screen reader
// takes the caret's move for the focus then, says the text at the caret (nothing, in an empty
// box) and passes over the focus that follows: the box is entered in silence. Its caret is
// told once more after its focus here. Call it once, right after making the box.
void UseSearchBoxAccessible(QLineEdit& box);

} // namespace vantorcl
