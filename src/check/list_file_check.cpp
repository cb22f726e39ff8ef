#include "check/list_file_check.h"

#include <string>
#include <system_error>

#include "check/text_bytes.h"
#include "check/windows_reading.h"
#include "data/list_file_reader.h"

namespace vantorcl::check
{

ListFileFacts ReadListFile(const std::filesystem::path& file, FindingCollector& findings)
{
    ListFileFacts facts;
    ListFileReader reader(file);
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    if (!sizeError)
    {
        facts.bytes.reserve(static_cast<std::size_t>(size));
    }
    std::vector<std::size_t> sizes; // by name, while `bytes` may still move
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
        if (const std::optional<std::size_t> at = FirstControlByte(line))
        {
            findings.Add(CheckedFile::kList, number, FindingId::kControlCharacter,
                         "control character " + QuotedName(std::string_view(line).substr(*at, 1)) +
                             " in the name " + QuotedName(line),
                         {line});
        }
        facts.bytes.insert(facts.bytes.end(), line.begin(), line.end());
        sizes.push_back(line.size());
        facts.names.push_back(ListName{{}, number});
    }
    facts.readable = !reader.Failed();
    if (!facts.readable)
    {
        return facts;
    }
    std::size_t offset = 0;
    for (std::size_t i = 0; i < facts.names.size(); ++i)
    {
        facts.names[i].text = std::string_view(facts.bytes.data() + offset, sizes[i]);
        offset += sizes[i];
    }
    if (lfAloneCount > 0)
    {
        findings.Add(CheckedFile::kList, lfAloneFirst, FindingId::kReadDifferentlyOnWindows,
                     LfAloneMessage(lfAloneCount), {});
    }
    if (std::optional<Finding> notText =
            text.Result(CheckedFile::kList, "names",
                        "the viewer shows each of its lines as a name all the same"))
    {
        findings.Add(std::move(*notText));
    }
    if (std::optional<Finding> mixed = encodings.Result(CheckedFile::kList))
    {
        findings.Add(std::move(*mixed));
    }
    return facts;
}

} // namespace vantorcl::check
