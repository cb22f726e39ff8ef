/*
 * Picks a row's text by column; Count, or a value outside the enum, gives romName.
 */
#include "data/rom_entry.h"

namespace vantorcl
{

const std::string& RomEntry::Text(Column column) const
{
    switch (column)
    {
    case Column::MicroCode:
        return microCode;
    case Column::PlayabilityLevel:
        return playabilityLevel;
    case Column::RelativeSpeed:
        return relativeSpeed;
    case Column::Comment:
        return comment;
    case Column::RomName:
    case Column::Count:
        break;
    }
    return romName;
}

std::string& RomEntry::Text(Column column)
{
    // Casting const away is defined here, since this overload runs on a non-const entry.
    return const_cast<std::string&>(static_cast<const RomEntry&>(*this).Text(column));
}

} // namespace vantorcl
