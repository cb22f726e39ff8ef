// The list contract, the full load, the keyword search and the column sort on the in-memory
// list; the Qt model runs the same tests in the main window's test program.
#include <gtest/gtest.h>

#include "tests/list/list_test_support.h"
#include "tests/list/list_typed_tests.h"

namespace vantorcl::testing
{

VANTORCL_LIST_TESTS(InMemory, InMemoryListUnderTest);

} // namespace vantorcl::testing
