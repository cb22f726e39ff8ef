#pragma once

#include "ui/windows/frm_splash.h"

namespace vantorcl
{

class FormRuntime;

// Starts the program the way its form runtime would: shows the splash and nothing else.
// The splash's tick builds the main window on `runtime` (its opening runs before it is
// shown), gives it the legend and the About box for its Help menu, and shows it. Returns the
// splash, which unloads itself.
FrmSplash* StartProgram(FormRuntime& runtime, int splashIntervalMs = kSplashIntervalMs);

} // namespace vantorcl
