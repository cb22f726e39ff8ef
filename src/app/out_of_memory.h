#pragma once

namespace vantorcl
{

// Where memory runs out outside the full load (which keeps its own failure path), the C++
// runtime would end the program with an abort and, where enabled, a core dump. From this call
// on, an exception nobody caught ends the program with one line on standard error and status 1
// when it is std::bad_alloc; any other still aborts, as it is a fault of the program.
void EndInOneLineWhenMemoryRunsOut();

} // namespace vantorcl
