#include "data/profile_reader.h"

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

} // namespace vantorcl
