/*
 * Reads the list file in one pass that keeps its names with their line numbers and gathers the
 * findings its lines can give without the info file. Findings that need the whole file, about line
 * ends and encodings, wait until the loop is over.
 */
#include "check/list_file_check.h"

#include "check/text_bytes.h"
#include "data/list_file_reader.h"

namespace vantorcl::check
{

ListFileFacts ReadListFile(const std::filesystem::path& file)
{
    ListFileFacts facts;
    ListFileReader reader(file);
    EncodingTally tally;
    std::uint32_t lfAloneFirst = 0;
    std::uint32_t lfAloneCount = 0;
    std::string line;
    for (std::uint32_t number = 1; reader.ReadLine(line); ++number)
    {
        // The count rises only for a line ended by an LF, and the line number is taken while the
        // count is still 0. Empty lines count too, since they are skipped further down.
        if (reader.LastLineEnd() == ListFileReader::LineEnd::kLf && lfAloneCount++ == 0)
        {
            lfAloneFirst = number;
        }
        if (line.empty())
        {
            continue; // names nothing
        }
        tally.Add(line, number);
        // A name with several control bytes gives one finding, for the first of them, and still
        // becomes a name.
        if (const std::optional<std::size_t> at = FirstControlByte(line))
        {
            facts.findings.push_back(Finding{CheckedFile::kList,
                                             number,
                                             FindingId::kControlCharacter,
                                             "control character " +
                                                 QuotedName(std::string_view(line).substr(*at, 1)) +
                                                 " in the name " + QuotedName(line),
                                             {line}});
        }
        facts.names.push_back(ListName{line, number});
    }
    // The loop ends on a failure as on the end of the file, so the reader is asked which it was.
    facts.readable = !reader.Failed();
    if (!facts.readable)
    {
        return facts;
    }
    if (lfAloneCount > 0)
    {
        // The original platform's line reader ends lines at CR or CR LF only: there the lines
        // joined by these line ends are one name.
        facts.findings.push_back(Finding{
            CheckedFile::kList,
            lfAloneFirst,
            FindingId::kReadDifferentlyOnWindows,
            std::to_string(lfAloneCount) + (lfAloneCount == 1 ? " line ends" : " lines end") +
                " with a line feed alone, the first this one: Windows ends lines at CR or CR LF "
                "only and reads the lines they join as one name",
            {}});
    }
    if (const std::optional<Finding> mixed = tally.Result(CheckedFile::kList))
    {
        facts.findings.push_back(*mixed);
    }
    return facts;
}

} // namespace vantorcl::check
