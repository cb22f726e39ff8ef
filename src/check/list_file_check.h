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
    // The names' bytes one after another: one block, not a string per name, and for each name
    // where it starts and its line, so that a list of many short lines costs little more than
    // its file.
    std::vector<char> bytes;
    std::vector<std::size_t> starts;
    std::vector<std::uint32_t> lines;
    // What the lines show together (not-text, mixed-encoding, and read-differently-on-windows
    // for line ends of an LF alone), in report order.
    Findings findings;

    std::size_t NameCount() const { return lines.size(); }
    ListName Name(std::size_t i) const
    {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        return {std::string_view(bytes.data() + starts[i], end - starts[i]), lines[i]};
    }
};

// Reads the list file with the full load's own reader.
ListFileFacts ReadListFile(const std::filesystem::path& file);

} // namespace vantorcl::check
