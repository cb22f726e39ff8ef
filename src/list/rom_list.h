#pragma once

#include "list/list_change.h"
#include "list/list_controls.h"
#include "list/list_model.h"
#include "list/sorted_rows.h"

namespace vantorcl
{

// The list contract over rows it owns: the rows and the sort state live here, the column
// widths, the list's size and the panels are passed on to `controls` once the list's
// rules (list_checks.h) let them through, and every change of the rows or the sort state
// is told to `listener`, if there is one, before and after it is made. Both must outlive
// the list. A list that holds its own controls derives from it.
class RomList : public ListModel
{
public:
    explicit RomList(ListControls& controls, ListChangeListener* listener = nullptr);

    void ClearItems() override;
    RowId AddItem(std::string text) override;
    void SetSubItem(RowId row, int index, std::string text) override;

    std::int16_t SortKey() const override;
    void SetSortKey(std::int16_t key) override;
    std::int16_t SortOrder() const override;
    void SetSortOrder(std::int16_t order) override;
    bool Sorted() const override;
    void SetSorted(bool sorted) override;

    float ColumnWidth(std::int16_t column) const override;
    void SetColumnWidth(std::int16_t column, float twips) override;
    void SetWidth(float twips) override;
    void SetHeight(float twips) override;
    void SetPanelText(int index, std::string text) override;

    std::size_t RowCount() const override;
    const RomEntry& RowAt(std::size_t position) const override;

private:
    // Tells the listener of `change`, runs `apply`, and tells it again however that ended.
    template <typename Apply> auto Change(const ListChange& change, Apply&& apply);

    ListControls& m_controls;
    ListChangeListener* m_listener;
    SortedRows m_rows;
};

} // namespace vantorcl
