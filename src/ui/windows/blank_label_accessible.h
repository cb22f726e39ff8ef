#pragma once

class QLabel;

namespace vantorcl
{

// Makes `label`, while its text is nothing but blanks, an empty area to assistive
// technologies (no name, the role of a window's inside area) rather than a label named by
// its blanks, on which a screen reader would stop and read nothing. With any other text it
// is Qt's own label. Call it once, right after making the label.
void UseBlankLabelAccessible(QLabel& label);

} // namespace vantorcl
