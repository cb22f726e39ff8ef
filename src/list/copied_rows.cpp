#include "list/copied_rows.h"

#include <algorithm>
#include <stdexcept>

#include "data/text_decoding.h"

namespace vantorcl
{

namespace
{

constexpr char32_t kFieldSeparator = U'\t';
constexpr char32_t kLineEnd = U'\n';

// Appends `text` with each tab and each line break (CR LF, CR or LF) as one space.
void AppendField(std::u32string& out, const std::u32string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
        {
            ++i;
            out += U' ';
        }
        else if (c == U'\t' || c == U'\r' || c == U'\n')
        {
            out += U' ';
        }
        else
        {
            out += c;
        }
    }
}

} // namespace

std::u32string CopiedRowsText(const ListModel& list, std::vector<std::size_t> positions)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (!positions.empty() && positions.back() >= list.RowCount())
    {
        throw std::out_of_range("copied row past the end of the list");
    }

    // A text has no more characters than bytes.
    std::size_t size = 0;
    for (const std::size_t position : positions)
    {
        const RomEntry& row = list.RowAt(position);
        for (std::size_t c = 0; c < kColumnCount; ++c)
        {
            size += row.Text(static_cast<Column>(c)).size() + 1;
        }
    }
    std::u32string out;
    out.reserve(size);
    std::u32string field;
    for (const std::size_t position : positions)
    {
        const RomEntry& row = list.RowAt(position);
        for (std::size_t c = 0; c < kColumnCount; ++c)
        {
            if (c > 0)
            {
                out += kFieldSeparator;
            }
            DecodeText(row.Text(static_cast<Column>(c)), field);
            AppendField(out, field);
        }
        out += kLineEnd;
    }
    return out;
}

} // namespace vantorcl
