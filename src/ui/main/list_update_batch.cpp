/*
 * Ties the model's update batch to a scope, closing it on an early return too.
 */
#include "ui/main/list_update_batch.h"

#include "ui/main/rom_list_model.h"

namespace vantorcl
{

ListUpdateBatch::ListUpdateBatch(RomListModel& model) : m_model(model)
{
    m_model.OpenUpdateBatch();
}

ListUpdateBatch::~ListUpdateBatch()
{
    m_model.CloseUpdateBatch();
}

} // namespace vantorcl
