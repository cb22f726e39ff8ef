#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "data/rom_entry.h"

namespace vantorcl
{

// The rows of a list in blocks of a fixed number of rows, not one array: a row never moves
// once added (the view's persistent indexes follow rows by address), and a long list grows
// without a copy of every row beside the rows. At most one block is partly unused.
class RowBlocks final
{
public:
    // A new empty row at the end.
    RomEntry& Add()
    {
        if (m_size == m_blocks.size() * kBlockRows)
        {
            m_blocks.push_back(std::make_unique<RomEntry[]>(kBlockRows));
        }
        RomEntry& row = (*this)[m_size];
        ++m_size;
        return row;
    }

    // Every row goes, and the memory with them.
    void Clear()
    {
        m_blocks.clear();
        m_size = 0;
    }

    std::size_t Size() const { return m_size; }

    // The row at `index` < Size().
    RomEntry& operator[](std::size_t index)
    {
        return m_blocks[index / kBlockRows][index % kBlockRows];
    }
    const RomEntry& operator[](std::size_t index) const
    {
        return m_blocks[index / kBlockRows][index % kBlockRows];
    }

private:
    // 4,096 rows of 160 bytes: large enough that the blocks cost nothing to keep track of,
    // small enough that the unused end of the last one does not count.
    static constexpr std::size_t kBlockRows = 4096;

    std::vector<std::unique_ptr<RomEntry[]>> m_blocks;
    std::size_t m_size = 0;
};

} // namespace vantorcl
