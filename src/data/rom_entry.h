#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vantorcl
{

// The list's columns in display order. A column's number (1 to 5) is its position plus 1,
// and the list's sort key is that number minus 1, i.e. the position.
enum class Column
{
    RomName,
    MicroCode,
    PlayabilityLevel,
    RelativeSpeed,
    Comment,
    Count
};

inline constexpr std::size_t kColumnCount = static_cast<std::size_t>(Column::Count);

// Header texts of the list, in column order. Nothing else spells them.
inline constexpr std::array<std::string_view, kColumnCount> kColumnHeaders = {
    "RomName", "MicroCode", "Playability Level", "Relative Speed", "Comment"};

// Info-file keys whose values fill sub-items 1 to 4 (columns 2 to 5), in that order.
inline constexpr std::array<std::string_view, kColumnCount - 1> kInfoKeys = {"MICROCODE", "pl",
                                                                             "RS", "COMMENT"};

// One row of the list: a line of the list file and the four values the info file holds for
// it. The texts are the files' bytes, untouched.
struct RomEntry
{
    std::string romName;
    std::string microCode;
    std::string playabilityLevel;
    std::string relativeSpeed;
    std::string comment;

    const std::string& Text(Column column) const;
    std::string& Text(Column column);

    friend bool operator==(const RomEntry&, const RomEntry&) = default;
};

} // namespace vantorcl
