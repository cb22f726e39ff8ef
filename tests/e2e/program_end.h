#pragma once

namespace vantorcl::testing
{

// Runs the application's event loop until the program ends it, and returns the loop's exit
// code. Should the program never end, the loop is ended after `limitMs` with 99, a code no
// test accepts, so a program that hangs fails its test instead of stalling the run.
int ExecUntilProgramEnds(int limitMs = 10000);

} // namespace vantorcl::testing
