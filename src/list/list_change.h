#pragma once

#include "list/list_model.h"

namespace vantorcl
{

// A change a RomList is about to make to its rows or sort state, as a view of the rows
// needs to know it.
struct ListChange
{
    enum class Kind
    {
        // ListItems.Clear.
        Clear,
        // ListItems.Add.
        Add,
        // A row's SubItems(index) is set.
        SubItem,
        // SortKey, SortOrder or Sorted changes to a new value.
        SortState,
    };

    Kind kind;
    // True when the change may move rows: the list is sorted and the change touches the
    // sort (an added row, the key column's text, the sort state; Sorted itself always).
    bool reorders = false;
};

// Told of every change a RomList makes, before it and after it, also when the change failed
// part-way (the list refused it or ran out of memory); the rows are then as the failure left
// them.
class ListChangeListener
{
public:
    virtual ~ListChangeListener() = default;

    virtual void BeforeChange(const ListChange& change) = 0;
    virtual void AfterChange() = 0;
};

} // namespace vantorcl
