/*
 * Finds the executable's directory through its canonical path.
 */
#include "ui/runtime/program_directory.h"

#include <QCoreApplication>
#include <system_error>

namespace vantorcl
{

std::filesystem::path ProgramDirectory()
{
    const QString exe = QCoreApplication::applicationFilePath();
    std::filesystem::path path(exe.toStdU16String());
    std::error_code error;
    const auto resolved = std::filesystem::canonical(path, error);
    // When the path cannot be resolved, the one Qt reported is used as it is.
    if (!error)
    {
        path = resolved;
    }
    return path.parent_path();
}

} // namespace vantorcl
