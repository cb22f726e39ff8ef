#include "list/rom_row.h"

#include <array>
#include <exception>
#include <utility>

#include "data/info_section.h"
#include "data/list_file_reader.h"
#include "data/profile_reader.h"
#include "data/program_files.h"
#include "data/read_phase.h"

namespace vantorcl
{

void AddRomRow(ListModel& list, std::string line, const std::filesystem::path& infoFile)
{
    // A name without spaces and underscores is its own section: a long line is not copied.
    const bool ownSection = line.find_first_of(" _") == std::string::npos;
    const std::string section = ownSection ? std::string() : InfoSectionFor(line);
    // The four values from one state of the file, in one look at it.
    std::array<std::string, kInfoKeys.size()> values;
    ReadProfileValues(ownSection ? std::string_view(line) : std::string_view(section), kInfoKeys,
                      infoFile, values);
    // The row takes the line itself.
    const RowId row = list.AddItem(std::move(line));
    for (std::size_t i = 0; i < kInfoKeys.size(); ++i)
    {
        list.SetSubItem(row, static_cast<int>(i + 1), std::move(values[i]));
    }
}

namespace
{

constexpr std::size_t kCopiedLine = 4096; // the longest line copied into its row

// True when every line was read and added; false on the first failure. The file is closed
// when this returns, whichever way.
bool TryAddListFileRows(ListModel& list, const std::filesystem::path& programDir,
                        const std::function<bool(std::string_view line)>& accept)
{
    try
    {
        // Every file of the run is stat-ed once at its first read in it, whatever its watch
        // shows.
        const ReadOperation operation;
        // Both files are found once for the whole run, in one look at the directory.
        const ListFilePaths files = FindListFiles(programDir);
        const std::filesystem::path& infoFile = files.info;
        ListFileReader reader(files.list);
        std::string line; // reused, so a line costs no allocation once it has grown
        while (reader.ReadLine(line))
        {
            // An empty line names no ROM; a line of blanks does. A row gets a copy of its
            // size, but a long line is given away, so that it is never held twice.
            if (!line.empty() && accept(line))
            {
                AddRomRow(list, line.size() > kCopiedLine ? std::move(line) : std::string(line),
                          infoFile);
            }
        }
        return !reader.Failed();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

void AddListFileRows(ListModel& list, const std::filesystem::path& programDir,
                     const std::function<bool(std::string_view line)>& accept,
                     MessagePresenter& messages)
{
    if (!TryAddListFileRows(list, programDir, accept))
    {
        messages.ShowMessage(kListFileErrorMessage);
    }
}

} // namespace vantorcl
