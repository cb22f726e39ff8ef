#pragma once

// Whether this Windows program runs under Wine rather than on Windows (false elsewhere). Wine
// serves each file call through its server process, which makes a call cost about half a
// millisecond: a test of scale may then take minutes.

namespace vantorcl::testing
{

bool UnderWine();

} // namespace vantorcl::testing
