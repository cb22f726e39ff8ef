#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "check/finding.h"

namespace vantorcl::check
{

// A name of the list file: a line that is not empty, as the full load takes it.
struct ListName
{
    std::string text;
    std::uint32_t line = 0;
};

// What one reading of the list file tells the checker.
struct ListFileFacts
{
    // False when the file cannot be opened or read (the viewer shows its error message).
    bool readable = false;
    std::vector<ListName> names;
    // What the lines alone show: control-character, mixed-encoding, and
    // read-differently-on-windows for line ends of an LF alone.
    Findings findings;
};

// Reads the list file with the full load's own reader.
ListFileFacts ReadListFile(const std::filesystem::path& file);

} // namespace vantorcl::check
