#include "check/list_file_check.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "check/text_bytes.h"
#include "check/windows_reading.h"
#include "data/list_file_reader.h"

namespace vantorcl::check
{

namespace
{

// What the list's lines show together, in report order: not-text on the file as a whole, the
// LF-alone line ends and mixed-encoding on their lines, in this order when those are one.
Findings LinesTogether(const TextTally& text, std::uint32_t lfAloneFirst,
                       std::uint32_t lfAloneCount, const EncodingTally& encodings)
{
    Findings findings;
    if (std::optional<Finding> notText =
            text.Result(CheckedFile::kList, "names",
                        "the viewer shows each of its lines as a name all the same"))
    {
        findings.push_back(std::move(*notText));
    }
    if (lfAloneCount > 0)
    {
        findings.push_back(Finding{CheckedFile::kList,
                                   lfAloneFirst,
                                   FindingId::kReadDifferentlyOnWindows,
                                   LfAloneMessage(lfAloneCount),
                                   {}});
    }
    if (std::optional<Finding> mixed = encodings.Result(CheckedFile::kList))
    {
        findings.push_back(std::move(*mixed));
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings;
}

} // namespace

ListFileFacts ReadListFile(const std::filesystem::path& file)
{
    ListFileFacts facts;
    ListFileReader reader(file);
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    if (!sizeError)
    {
        facts.bytes.reserve(static_cast<std::size_t>(size));
    }
    EncodingTally encodings;
    TextTally text;
    std::uint32_t lfAloneFirst = 0;
    std::uint32_t lfAloneCount = 0;
    std::string line;
    for (std::uint32_t number = 1; reader.ReadLine(line); ++number)
    {
        if (reader.LastLineEnd() == ListFileReader::LineEnd::kLf && lfAloneCount++ == 0)
        {
            lfAloneFirst = number;
        }
        if (line.empty())
        {
            continue; // names nothing
        }
        encodings.Add(line, number);
        text.Add(line, number);
        facts.starts.push_back(facts.bytes.size());
        facts.lines.push_back(number);
        facts.bytes.insert(facts.bytes.end(), line.begin(), line.end());
    }
    facts.readable = !reader.Failed();
    if (!facts.readable)
    {
        return facts;
    }
    facts.findings = LinesTogether(text, lfAloneFirst, lfAloneCount, encodings);
    return facts;
}

} // namespace vantorcl::check
