#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/rom_entry.h"
#include "list/list_model.h"
#include "list/row_blocks.h"

namespace vantorcl
{

// The rows of a list and its sort state, shared by every implementation of ListModel.
//
// Rows are kept in the order they were added; while sorted, a view of positions is sorted
// lazily, once, on the first read after rows were added or the sort state changed, so a
// whole load is sorted once at its end.
//
// The comparison: the key column's texts as the list shows them, letter case disregarded in
// every script (SortKeys has the order); texts that are equal so keep the order in which the
// rows were added (list-file order), in either direction. Numbers are texts too: "10" comes
// before "9".
//
// A sort key names a column by position, 0 to 4; another key throws ListRefused. Any
// sort order is stored as given; 1 sorts descending, every other value ascending. While
// not sorted the rows stand in the order they were added.
class SortedRows final
{
public:
    void Clear();
    RowId Add(std::string text);
    // Throws ListRefused for an unknown row or an index outside 1 to 4.
    void SetSubItem(RowId row, int index, std::string text);

    std::int16_t SortKey() const { return m_sortKey; }
    void SetSortKey(std::int16_t key);
    std::int16_t SortOrder() const { return m_sortOrder; }
    void SetSortOrder(std::int16_t order);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);

    std::size_t Count() const { return m_rows.Size(); }
    // The row at `position` in display order; position < Count().
    const RomEntry& At(std::size_t position) const;

private:
    void EnsureOrder() const;

    RowBlocks m_rows;
    std::int16_t m_sortKey = 0;
    std::int16_t m_sortOrder = 0;
    bool m_sorted = false;

    // Display order as indexes into m_rows; valid while !m_orderStale.
    mutable std::vector<std::size_t> m_order;
    mutable bool m_orderStale = false;
};

} // namespace vantorcl
