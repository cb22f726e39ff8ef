#include "data/profile_reader.h"

#include <algorithm>

#include "data/profile_cache.h"

namespace vantorcl
{

std::string ReadProfileValue(std::string_view section, std::string_view key,
                             const std::filesystem::path& file)
{
    try
    {
        return profile::ProcessCache().Read(section, key, file);
    }
    catch (...)
    {
        return {}; // out of memory, or anything else: the value is missing
    }
}

void ReadProfileValues(std::string_view section, std::span<const std::string_view> keys,
                       const std::filesystem::path& file, std::span<std::string> values)
{
    try
    {
        profile::ProcessCache().Read(section, keys, file, values);
    }
    catch (...)
    {
        // out of memory, or anything else: the values are missing
        std::fill(values.begin(), values.end(), std::string());
    }
}

} // namespace vantorcl
