#pragma once

#include <array>
#include <string>

#include "list/list_model.h"
#include "list/sorted_rows.h"

namespace vantorcl
{

// A ListModel held in memory: rows, sort state, column widths, list size and the two
// status-bar panels. Used by the tests and the benchmark.
class InMemoryList final : public ListModel
{
public:
    InMemoryList();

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

    // For tests: what the list was last told.
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    const std::string& PanelText(int index) const;

private:
    SortedRows m_rows;
    std::array<float, kColumnCount> m_columnWidths{};
    float m_width = 0;
    float m_height = 0;
    std::array<std::string, 2> m_panels;
};

} // namespace vantorcl
