#pragma once

// Reads of the data files that belong together: one operation of the program (a full load,
// a search, a hint's read of the settings), and within it the values of one row. A cache
// asks the file system about a file at most once per row, and stats it once per operation:
//   - Within a row, the first read of each file asks whether the file changed (a look at its
//     watch, or a stat where it has none); the row's later reads of that file take the same
//     state of it. So a change completed before a row's first read of a file is seen by the
//     whole row, and a change after it by the next row.
//   - At an operation's first read of a file, the file is stat-ed even when its watch shows
//     no change: what a watch cannot see (a write through a shared mapping, a file system
//     mounted over the path, a folder above it replaced) is seen by the next operation.
// A read outside any operation is an operation and a row of its own.

#include <cstdint>

namespace vantorcl
{

// Where the reads of this thread are now: numbers never given twice in the process, so the
// caches of several threads cannot mistake one thread's row for another's.
struct ReadPhase
{
    std::uint64_t operation = 0;
    std::uint64_t row = 0;
};

// The phase of a read made now on this thread: the operation and the row alive, each a new
// number where none is.
ReadPhase CurrentReadPhase();

// While it lives, this thread's reads are one operation. An operation made inside another
// joins it.
class ReadOperation final
{
public:
    ReadOperation();
    ~ReadOperation();

    ReadOperation(const ReadOperation&) = delete;
    ReadOperation& operator=(const ReadOperation&) = delete;

private:
    bool m_outermost;
};

// While it lives, this thread's reads are the values of one row, in the operation alive (or
// in one of their own).
class ReadRow final
{
public:
    ReadRow();
    ~ReadRow();

    ReadRow(const ReadRow&) = delete;
    ReadRow& operator=(const ReadRow&) = delete;

private:
    ReadOperation m_operation; // joins the one alive, if any
    std::uint64_t m_outer;
};

} // namespace vantorcl
