/*
 * Opens the model's reorder batch on construction and closes it when the scope ends.
 */
#include "ui/main/list_reorder_batch.h"

#include "ui/main/rom_list_model.h"

namespace vantorcl
{

ListReorderBatch::ListReorderBatch(RomListModel& model) : m_model(model)
{
    m_model.OpenReorderBatch();
}

ListReorderBatch::~ListReorderBatch()
{
    m_model.CloseReorderBatch();
}

} // namespace vantorcl
