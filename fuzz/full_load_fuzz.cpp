// The full load over a random list file and info file: one row per non-empty line, in
// order, no message, and every value what the naive reader finds for the line's section.
// The input's first byte says where in the list the reader's first block ends, if in it
// at all (see ListFileBytes); then come the list file, kInfoSeparator and the info file. Without
// the separator there is no info file at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/info_section.h"
#include "data/list_file_reader.h"
#include "data/program_files.h"
#include "fuzz/fuzz_files.h"
#include "list/full_load.h"
#include "tests/data/naive_profile_reader.h"
#include "tests/support/in_memory_list.h"
#include "tests/support/recording_messages.h"
#include "tests/support/temp_dir.h"

namespace
{

constexpr std::string_view kInfoSeparator{"\0--info--\0", 10};

// The list file is read in blocks far larger than any input, so without help no line would
// ever span two of them. When the input's first byte has its high bit set, empty lines in
// front of the fuzzed list push the list's first (byte & 0x7F) bytes into the first block
// and the rest into the second, so a CR LF, a long line or a NUL can fall on the boundary.
// Empty lines add no rows and join no other line. The filler costs time, so only inputs
// that ask for it pay it.
std::string ListFileBytes(std::uint8_t layout, std::string_view list)
{
    std::string bytes;
    if ((layout & 0x80) != 0)
    {
        bytes.assign(vantorcl::ListFileReader::kBlockSize - (layout & 0x7F), '\n');
    }
    bytes.append(list);
    return bytes;
}

// The list file's non-empty lines.
std::vector<std::string_view> NonEmptyLines(std::string_view bytes)
{
    std::vector<std::string_view> lines = vantorcl::fuzzing::EditorLines(bytes);
    std::erase_if(lines, [](std::string_view line) { return line.empty(); });
    return lines;
}

[[noreturn]] void Fail(const char* what, std::size_t row, std::string_view line,
                       std::string_view got, std::string_view expected)
{
    vantorcl::fuzzing::Fail("full_load_fuzz", std::string(what) + " at row " + std::to_string(row),
                            {{"line", line}, {"got", got}, {"expected", expected}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vantorcl;
    if (size == 0)
    {
        return 0;
    }
    const std::uint8_t layout = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = input.find(kInfoSeparator);
    const std::string_view listBytes = input.substr(0, split);

    static const std::filesystem::path& dir = fuzzing::ScratchDirectory();
    static const std::filesystem::path infoFile = InfoFilePath(dir);
    testing::WriteFile(ListFilePath(dir), ListFileBytes(layout, listBytes));
    if (split == std::string_view::npos)
    {
        std::remove(infoFile.c_str());
    }
    else
    {
        testing::WriteFile(infoFile, input.substr(split + kInfoSeparator.size()));
    }

    testing::InMemoryList list;
    testing::RecordingMessages messages;
    LoadAllRoms(list, dir, messages);

    if (!messages.shown.empty())
    {
        Fail("a message was shown", 0, {}, messages.shown.front(), {});
    }
    const std::vector<std::string_view> lines = NonEmptyLines(listBytes);
    if (list.RowCount() != lines.size())
    {
        Fail("row count differs from the non-empty lines", list.RowCount(), {},
             std::to_string(list.RowCount()), std::to_string(lines.size()));
    }
    for (std::size_t row = 0; row < lines.size(); ++row)
    {
        const RomEntry& entry = list.RowAt(row);
        if (entry.romName != lines[row])
        {
            Fail("row text differs from the line", row, lines[row], entry.romName, lines[row]);
        }
        const std::string section = InfoSectionFor(lines[row]);
        for (std::size_t i = 0; i < kInfoKeys.size(); ++i)
        {
            const std::string expected =
                testing::NaiveReadProfileValue(section, kInfoKeys[i], infoFile);
            const std::string& got = entry.Text(static_cast<Column>(i + 1));
            if (got != expected)
            {
                Fail("value differs from the naive reader's", row, lines[row], got, expected);
            }
        }
    }
    return 0;
}
