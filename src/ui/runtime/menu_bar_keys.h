#pragma once

class QMenuBar;

namespace vantorcl
{

// Lets the keyboard reach `bar` as on the desktop the windows were laid out for: F10, or Alt
// pressed and released alone, gives the bar the focus with its first menu highlighted (and
// the same key again gives the focus back); there Left and Right move between the menus,
// Down or Enter opens one, Escape closes it and then leaves the bar. No access keys are
// added: the menus keep their texts as they are.
void UseMenuBarKeys(QMenuBar& bar);

} // namespace vantorcl
