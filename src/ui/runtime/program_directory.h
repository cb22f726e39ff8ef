#pragma once

#include <filesystem>

namespace vantorcl
{

// The directory that holds the running executable, symbolic links resolved, so that a
// launcher linked from elsewhere still finds the data files beside the real program.
// Needs a QCoreApplication.
std::filesystem::path ProgramDirectory();

} // namespace vantorcl
