#include "list/sorted_rows.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "list/list_checks.h"
#include "list/sort_keys.h"

namespace vantorcl
{

void SortedRows::Clear()
{
    m_rows.Clear();
    m_order.clear();
    m_orderStale = true;
}

RowId SortedRows::Add(std::string text)
{
    RomEntry& entry = m_rows.Add();
    entry.romName = std::move(text);
    // Placed on the next read, so a whole load is sorted once.
    m_orderStale = true;
    return m_rows.Size() - 1;
}

void SortedRows::SetSubItem(RowId row, int index, std::string text)
{
    if (row >= m_rows.Size())
    {
        throw ListRefused("unknown row");
    }
    CheckSubItemIndex(index);
    m_rows[row].Text(static_cast<Column>(index)) = std::move(text);
    if (index == m_sortKey)
    {
        m_orderStale = true;
    }
}

// A key names a column by its position (0 to 4); any other key is refused, so the sort
// never reads a column that does not exist.
void SortedRows::SetSortKey(std::int16_t key)
{
    if (key < 0 || key >= static_cast<std::int16_t>(kColumnCount))
    {
        throw ListRefused("sort key out of range");
    }
    if (key != m_sortKey)
    {
        m_sortKey = key;
        m_orderStale = true;
    }
}

// Any order is stored as given; 1 sorts descending, every other value ascending.
void SortedRows::SetSortOrder(std::int16_t order)
{
    if (order != m_sortOrder)
    {
        m_sortOrder = order;
        m_orderStale = true;
    }
}

// Turning sorting off shows the rows in the order they were added again.
void SortedRows::SetSorted(bool sorted)
{
    if (sorted != m_sorted)
    {
        m_sorted = sorted;
        m_orderStale = true;
    }
}

const RomEntry& SortedRows::At(std::size_t position) const
{
    if (position >= m_rows.Size())
    {
        throw std::out_of_range("row position out of range");
    }
    if (!m_sorted)
    {
        return m_rows[position];
    }
    EnsureOrder();
    return m_rows[m_order[position]];
}

void SortedRows::EnsureOrder() const
{
    if (!m_orderStale && m_order.size() == m_rows.Size())
    {
        return;
    }
    m_order.resize(m_rows.Size());
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    // The keys are made once, not in every comparison.
    const auto column = static_cast<Column>(m_sortKey);
    std::vector<std::string_view> texts;
    texts.reserve(m_rows.Size());
    for (std::size_t i = 0; i < m_rows.Size(); ++i)
    {
        texts.emplace_back(m_rows[i].Text(column));
    }
    const SortKeys keys(std::move(texts));
    const bool descending = m_sortOrder == 1;
    // Ties fall back to the index, which keeps file order in both directions and makes the
    // order total, so an unstable sort gives the same result as a stable one.
    std::sort(m_order.begin(), m_order.end(),
              [&keys, descending](std::size_t a, std::size_t b)
              {
                  const int c = keys.Compare(a, b);
                  if (c != 0)
                  {
                      return descending ? c > 0 : c < 0;
                  }
                  return a < b;
              });
    m_orderStale = false;
}

} // namespace vantorcl
