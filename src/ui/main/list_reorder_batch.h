#pragma once

namespace vantorcl
{

class RomListModel;

// Groups the sort-state changes of one header click into one layout change, so the rows
// are sorted once and selections follow their rows. The rows themselves must not be added
// or removed inside it. Batches nest; inside a ListUpdateBatch the reset covers it.
class ListReorderBatch final
{
public:
    explicit ListReorderBatch(RomListModel& model);
    ~ListReorderBatch();

    ListReorderBatch(const ListReorderBatch&) = delete;
    ListReorderBatch& operator=(const ListReorderBatch&) = delete;

private:
    RomListModel& m_model;
};

} // namespace vantorcl
