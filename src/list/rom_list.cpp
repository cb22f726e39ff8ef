#include "list/rom_list.h"

#include <utility>

#include "list/list_checks.h"

namespace vantorcl
{

namespace
{

// Tells the listener that a change has ended, also when it ended in an exception.
class ChangeScope final
{
public:
    explicit ChangeScope(ListChangeListener& listener) : m_listener(listener) {}
    ~ChangeScope() { m_listener.AfterChange(); }

    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    ListChangeListener& m_listener;
};

} // namespace

RomList::RomList(ListControls& controls, ListChangeListener* listener)
    : m_controls(controls), m_listener(listener)
{
}

template <typename Apply> auto RomList::Change(const ListChange& change, Apply&& apply)
{
    if (m_listener == nullptr)
    {
        return apply();
    }
    m_listener->BeforeChange(change);
    const ChangeScope scope(*m_listener);
    return apply();
}

void RomList::ClearItems()
{
    Change({.kind = ListChange::Kind::Clear}, [this] { m_rows.Clear(); });
}

RowId RomList::AddItem(std::string text)
{
    return Change({.kind = ListChange::Kind::Add, .reorders = Sorted()},
                  [this, &text] { return m_rows.Add(std::move(text)); });
}

void RomList::SetSubItem(RowId row, int index, std::string text)
{
    Change({.kind = ListChange::Kind::SubItem, .reorders = Sorted() && index == SortKey()},
           [&] { m_rows.SetSubItem(row, index, std::move(text)); });
}

std::int16_t RomList::SortKey() const
{
    return m_rows.SortKey();
}

void RomList::SetSortKey(std::int16_t key)
{
    // Setting the current key again tells the listener nothing. An out-of-range key differs from
    // the stored one, so it is announced, then refused by m_rows, and ends with done false.
    if (key != m_rows.SortKey())
    {
        Change({.kind = ListChange::Kind::SortState, .reorders = Sorted()},
               [&] { m_rows.SetSortKey(key); });
    }
}

std::int16_t RomList::SortOrder() const
{
    return m_rows.SortOrder();
}

void RomList::SetSortOrder(std::int16_t order)
{
    if (order != m_rows.SortOrder())
    {
        Change({.kind = ListChange::Kind::SortState, .reorders = Sorted()},
               [&] { m_rows.SetSortOrder(order); });
    }
}

bool RomList::Sorted() const
{
    return m_rows.Sorted();
}

void RomList::SetSorted(bool sorted)
{
    if (sorted != m_rows.Sorted())
    {
        Change({.kind = ListChange::Kind::SortState, .reorders = true},
               [&] { m_rows.SetSorted(sorted); });
    }
}

float RomList::ColumnWidth(std::int16_t column) const
{
    // Called for its check alone; the controls get the 1-based number.
    ColumnSlot(column);
    return m_controls.ColumnWidth(column);
}

void RomList::SetColumnWidth(std::int16_t column, float twips)
{
    ColumnSlot(column);
    m_controls.SetColumnWidth(column, CheckedColumnWidth(twips));
}

void RomList::SetWidth(float twips)
{
    m_controls.SetWidth(CheckedSize(twips));
}

void RomList::SetHeight(float twips)
{
    m_controls.SetHeight(CheckedSize(twips));
}

void RomList::SetPanelText(int index, std::string text)
{
    PanelSlot(index);
    m_controls.SetPanelText(index, text);
}

std::size_t RomList::RowCount() const
{
    return m_rows.Count();
}

const RomEntry& RomList::RowAt(std::size_t position) const
{
    return m_rows.At(position);
}

} // namespace vantorcl
