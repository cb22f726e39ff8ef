#pragma once

namespace vantorcl
{

// Keeps a click on a window that a modal window blocks from reaching Qt, which drops it
// anyway. Qt 6.4's X11 plug-in asks the window manager to activate every window clicked that
// does not have the focus, before it finds the window blocked; kwin then activates the blocked
// window in front of the modal one, and its close key (Alt+F4) closes nothing. Where the click
// goes no further, the window manager makes the modal window the active one, as it does for
// any program's modal dialog. Does nothing off X11; installing it again changes nothing.
void KeepClicksOffBlockedWindows();

} // namespace vantorcl
