#pragma once

#include <QString>
#include <QStringList>

namespace vantorcl::testing
{

// Whether the session's compositor is kwin_wayland, whose scripting (on the session bus) does
// what its own title bars, keys and task bar do, and reports what it knows of the windows.
bool UnderKWin();

// Runs `script` (KWin's JavaScript) in the compositor, with `ownPid` standing for this
// process's id, and returns what it reported through `report(text)`, one entry a call, once
// it has ended (it reports "end" last by itself); an error it met is reported as
// "error: ...". Empty where it did not run.
QStringList RunKWinScript(const QString& script);

} // namespace vantorcl::testing
