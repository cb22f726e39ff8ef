#include "list/in_memory_list.h"

namespace vantorcl
{

namespace
{

// The main window's column widths when it first opens, in twips.
constexpr std::array<float, kColumnCount> kStartColumnWidths = {3481, 1570, 1300, 1300, 5105};

std::size_t ColumnSlot(std::int16_t column)
{
    if (column < 1 || column > static_cast<std::int16_t>(kColumnCount))
    {
        throw ListRefused("column out of range");
    }
    return static_cast<std::size_t>(column - 1);
}

std::size_t PanelSlot(int index)
{
    if (index < 1 || index > 2)
    {
        throw ListRefused("panel out of range");
    }
    return static_cast<std::size_t>(index - 1);
}

// A size must be a number and not negative; NaN is refused along with negative sizes.
float CheckedSize(float twips)
{
    if (!(twips >= 0))
    {
        throw ListRefused("negative size");
    }
    return twips;
}

} // namespace

InMemoryList::InMemoryList() : m_columnWidths(kStartColumnWidths) {}

void InMemoryList::ClearItems()
{
    m_rows.Clear();
}

RowId InMemoryList::AddItem(std::string text)
{
    return m_rows.Add(std::move(text));
}

void InMemoryList::SetSubItem(RowId row, int index, std::string text)
{
    m_rows.SetSubItem(row, index, std::move(text));
}

std::int16_t InMemoryList::SortKey() const
{
    return m_rows.SortKey();
}

void InMemoryList::SetSortKey(std::int16_t key)
{
    m_rows.SetSortKey(key);
}

std::int16_t InMemoryList::SortOrder() const
{
    return m_rows.SortOrder();
}

void InMemoryList::SetSortOrder(std::int16_t order)
{
    m_rows.SetSortOrder(order);
}

bool InMemoryList::Sorted() const
{
    return m_rows.Sorted();
}

void InMemoryList::SetSorted(bool sorted)
{
    m_rows.SetSorted(sorted);
}

float InMemoryList::ColumnWidth(std::int16_t column) const
{
    return m_columnWidths[ColumnSlot(column)];
}

// Any width is stored as given: the relayout gives the last column what is left of the
// window, which is negative when the window is narrow. Showing it is the view's business.
void InMemoryList::SetColumnWidth(std::int16_t column, float twips)
{
    m_columnWidths[ColumnSlot(column)] = twips;
}

void InMemoryList::SetWidth(float twips)
{
    m_width = CheckedSize(twips);
}

void InMemoryList::SetHeight(float twips)
{
    m_height = CheckedSize(twips);
}

void InMemoryList::SetPanelText(int index, std::string text)
{
    m_panels[PanelSlot(index)] = std::move(text);
}

std::size_t InMemoryList::RowCount() const
{
    return m_rows.Count();
}

const RomEntry& InMemoryList::RowAt(std::size_t position) const
{
    return m_rows.At(position);
}

const std::string& InMemoryList::PanelText(int index) const
{
    return m_panels[PanelSlot(index)];
}

} // namespace vantorcl
