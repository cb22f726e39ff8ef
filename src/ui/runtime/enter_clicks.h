#pragma once

class QAbstractButton;

namespace vantorcl
{

// Enter (either key) on `button` while it has the focus presses it, as Space does: the
// desktop the windows were laid out for lets both keys press a focused button. Enter
// anywhere else presses no button.
void ClickOnEnter(QAbstractButton& button);

} // namespace vantorcl
