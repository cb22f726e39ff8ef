#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "data/regular_file.h"

namespace vantorcl
{

// Reads the list file one line at a time, read-only.
//
// A line ends at CR LF, at a CR alone or at an LF alone; the line end is not part of the
// line, and the last line needs no end. Bytes pass unchanged: NUL bytes, 8-bit characters
// and blanks at either end are part of the line. Empty lines are returned too; skipping
// them is the callers' business.
class ListFileReader final
{
public:
    // The file is read in blocks of this many bytes; a line may span any number of blocks.
    static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

    // Opens `file` for reading, without waiting. A file that cannot be opened, or that is no
    // regular file once symbolic links are followed (a directory, a FIFO, a socket, a
    // device), leaves the reader failed.
    explicit ListFileReader(const std::filesystem::path& file);
    ~ListFileReader();

    ListFileReader(const ListFileReader&) = delete;
    ListFileReader& operator=(const ListFileReader&) = delete;

    // Reads the next line into `line`. Returns false at the end of the file, and also when
    // the file could not be opened or a read failed; Failed() tells the two apart.
    bool ReadLine(std::string& line);

    // How the line ReadLine gave last ended. kCr stands for a CR with or without an LF
    // after it: the two end a line alike on every platform, and the LF may not have been
    // read yet. kLf is an LF alone, kNone the end of the file.
    enum class LineEnd
    {
        kNone,
        kCr,
        kLf,
    };
    LineEnd LastLineEnd() const { return m_lastEnd; }

    // True when the file could not be opened or a read failed (not a regular file, an I/O
    // error).
    bool Failed() const { return m_failed; }

    // Closes the file; harmless when it is not open. The destructor closes it too.
    void Close();

private:
    bool Refill();

    std::optional<RegularFile> m_file;
    bool m_failed = false;
    bool m_atEnd = false;
    std::string m_buffer;
    std::size_t m_pos = 0;
    // The last line ended at a CR; an LF right after it (maybe in the next block) belongs
    // to that line end.
    bool m_skipLf = false;
    LineEnd m_lastEnd = LineEnd::kNone;
};

} // namespace vantorcl
