#include "profile_reader.h"

// Placeholder until the reader lands: every value is missing.
namespace vantorcl
{

std::string ReadProfileValue(std::string_view, std::string_view, const std::filesystem::path&)
{
    return {};
}

} // namespace vantorcl
