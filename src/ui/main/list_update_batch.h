#pragma once

namespace vantorcl
{

class RomListModel;

// Groups the changes of a whole load, search or Show All into one model reset: the first
// change inside the batch begins the reset, the end of the outermost batch finishes it,
// and a batch in which nothing changed announces nothing. Batches nest.
class ListUpdateBatch final
{
public:
    explicit ListUpdateBatch(RomListModel& model);
    ~ListUpdateBatch();

    ListUpdateBatch(const ListUpdateBatch&) = delete;
    ListUpdateBatch& operator=(const ListUpdateBatch&) = delete;

private:
    RomListModel& m_model;
};

} // namespace vantorcl
