/*
 * Turns chosen rows into one tab-separated text: positions are put in order and checked, the
 * length is summed, then each field is written through AppendField.
 */
#include "list/copied_rows.h"

#include <algorithm>
#include <stdexcept>

namespace vantorcl
{

namespace
{

constexpr char kFieldSeparator = '\t';
constexpr char kLineEnd = '\n';

// Appends `text` with each tab and each line break (CR LF, CR or LF) as one space.
void AppendField(std::string& out, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        {
            ++i;
            out += ' ';
        }
        else if (c == '\t' || c == '\r' || c == '\n')
        {
            out += ' ';
        }
        else
        {
            out += c;
        }
    }
}

} // namespace

std::string CopiedRowsText(const ListModel& list, std::vector<std::size_t> positions)
{
    std::sort(positions.begin(), positions.end());
    // unique drops only equal neighbours, so the sort must come first: {3, 1, 3} becomes {1, 3}.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // The last position is now the largest, so one test covers them all before a row is read.
    if (!positions.empty() && positions.back() >= list.RowCount())
    {
        throw std::out_of_range("copied row past the end of the list");
    }

    std::size_t size = 0;
    for (const std::size_t position : positions)
    {
        const RomEntry& row = list.RowAt(position);
        for (std::size_t c = 0; c < kColumnCount; ++c)
        {
            // The 1 is the field's tab or, after the fifth, the line feed. The sum is an upper
            // bound, as CR LF shrinks to one space.
            size += row.Text(static_cast<Column>(c)).size() + 1;
        }
    }
    std::string out;
    out.reserve(size);
    for (const std::size_t position : positions)
    {
        const RomEntry& row = list.RowAt(position);
        for (std::size_t c = 0; c < kColumnCount; ++c)
        {
            if (c > 0)
            {
                out += kFieldSeparator;
            }
            AppendField(out, row.Text(static_cast<Column>(c)));
        }
        out += kLineEnd;
    }
    return out;
}

} // namespace vantorcl
