#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "check/finding_collector.h"

namespace vantorcl::check
{

// A name of the list file: a line that is not empty, as the full load takes it.
struct ListName
{
    std::string_view text; // into ListFileFacts::bytes
    std::uint32_t line = 0;
};

// What one reading of the list file tells the checker.
struct ListFileFacts
{
    // False when the file cannot be opened or read (the viewer shows its error message).
    bool readable = false;
    // The names' bytes one after another, which `names` view: one block, not a string per
    // name, so that a list of many short lines costs little more than its file.
    std::vector<char> bytes;
    std::vector<ListName> names;
    // What the lines show together (not-text, mixed-encoding, and read-differently-on-windows
    // for line ends of an LF alone), in report order.
    Findings findings;
};

// Reads the list file with the full load's own reader.
ListFileFacts ReadListFile(const std::filesystem::path& file);

} // namespace vantorcl::check
