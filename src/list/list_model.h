#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "data/rom_entry.h"

namespace vantorcl
{

// Handle of a row, given by AddItem. It stays valid until the next ClearItems, whatever the
// sort does to the row's position.
using RowId = std::size_t;

// Thrown by a list that refuses an operation (a negative size, a sub-item index out of
// range, a row handle it does not know).
class ListRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The list and status-bar controls of the main window, as the program's logic sees them.
// The full load, the search, the column sort, the relayout and the status-bar hints work
// through these operations alone; the tests use an in-memory list, the viewer a Qt model.
class ListModel
{
public:
    virtual ~ListModel() = default;

    // ListItems.Clear: the list has no rows afterwards. The sort state is kept.
    virtual void ClearItems() = 0;
    // ListItems.Add with an empty key: adds a row whose text (column 1) is `text` and whose
    // sub-items are empty. While the list is not sorted the new row is the last one.
    virtual RowId AddItem(std::string text) = 0;
    // SubItems(index) = text, index 1 to 4: column index + 1 of the row shows `text`.
    virtual void SetSubItem(RowId row, int index, std::string text) = 0;

    // The sort state. SortKey is the column number minus 1; SortOrder 0 ascending,
    // 1 descending. While Sorted is true the rows stand in the order of column SortKey + 1.
    virtual std::int16_t SortKey() const = 0;
    virtual void SetSortKey(std::int16_t key) = 0;
    virtual std::int16_t SortOrder() const = 0;
    virtual void SetSortOrder(std::int16_t order) = 0;
    virtual bool Sorted() const = 0;
    virtual void SetSorted(bool sorted) = 0;

    // ColumnHeaders(column).Width, column 1 to 5, in twips. Setting a width the list refuses
    // throws ListRefused.
    virtual float ColumnWidth(std::int16_t column) const = 0;
    virtual void SetColumnWidth(std::int16_t column, float twips) = 0;

    // Width and Height of the list, in twips. A negative size throws ListRefused.
    virtual void SetWidth(float twips) = 0;
    virtual void SetHeight(float twips) = 0;

    // Panels(index).Text of the status bar, index 1 or 2.
    virtual void SetPanelText(int index, std::string text) = 0;

    // Reading the rows, in the order the list shows them (sort order while sorted).
    virtual std::size_t RowCount() const = 0;
    virtual const RomEntry& RowAt(std::size_t position) const = 0;
};

} // namespace vantorcl
