#pragma once

#include <string>

namespace vantorcl::testing
{

// A list file of `count` ROMs, "Rom 000 (U)" upwards, each number with as many digits as the
// last one needs, so that the file's order is also the order of the names.
inline std::string NumberedRoms(int count)
{
    const std::size_t digits = std::to_string(count > 1 ? count - 1 : 0).size();
    std::string list;
    for (int i = 0; i < count; ++i)
    {
        const std::string number = std::to_string(i);
        list += "Rom " + std::string(digits - number.size(), '0') + number + " (U)\r\n";
    }
    return list;
}

} // namespace vantorcl::testing
