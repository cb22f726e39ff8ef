#include "data/read_phase.h"

#include <atomic>

namespace vantorcl
{

namespace
{

std::atomic<std::uint64_t> g_lastNumber{0};

std::uint64_t NewNumber()
{
    return g_lastNumber.fetch_add(1, std::memory_order_relaxed) + 1;
}

// 0: none alive on this thread.
thread_local ReadPhase t_phase;

} // namespace

ReadPhase CurrentReadPhase()
{
    ReadPhase phase = t_phase;
    if (phase.operation == 0)
    {
        phase.operation = NewNumber();
    }
    if (phase.row == 0)
    {
        phase.row = NewNumber();
    }
    return phase;
}

ReadOperation::ReadOperation() : m_outermost(t_phase.operation == 0)
{
    if (m_outermost)
    {
        t_phase.operation = NewNumber();
    }
}

ReadOperation::~ReadOperation()
{
    if (m_outermost)
    {
        t_phase.operation = 0;
    }
}

ReadRow::ReadRow() : m_outer(t_phase.row)
{
    t_phase.row = NewNumber();
}

ReadRow::~ReadRow()
{
    t_phase.row = m_outer;
}

} // namespace vantorcl
