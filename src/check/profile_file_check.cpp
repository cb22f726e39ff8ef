#include "check/profile_file_check.h"

#include <string>
#include <string_view>

#include "check/text_bytes.h"
#include "check/windows_reading.h"
#include "data/profile_cache.h"

namespace vantorcl::check
{

namespace
{

using profile::ProfileLine;

// Collects the facts line by line while the index is built.
class FactCollector final : public profile::ProfileLineListener
{
public:
    FactCollector(ProfileFileFacts& facts, FindingCollector& findings, CheckedFile file,
                  bool afterMark)
        : m_facts(facts), m_findings(findings), m_file(file), m_afterMark(afterMark)
    {
    }

    void OnLine(const ProfileLine& line) override
    {
        m_tally.Add(line.text, line.number);
        if (line.kind != ProfileLine::Kind::kBlank)
        {
            m_text.Add(line.text, line.number);
        }
        if (line.kind == ProfileLine::Kind::kHeading)
        {
            OnHeading(line);
        }
        else if (line.kind == ProfileLine::Kind::kKey)
        {
            OnKey(line);
        }
    }

    // `encodings`: whether the lines may mix encodings (a file converted from UTF-16 has one
    // encoding by its making).
    void Finish(bool encodings)
    {
        if (std::optional<Finding> notText =
                m_text.Result(m_file, "lines that are not blank",
                              "the viewer reads what headings and keys its bytes happen to make"))
        {
            m_findings.Add(std::move(*notText));
        }
        if (!encodings)
        {
            return;
        }
        if (std::optional<Finding> mixed = m_tally.Result(m_file))
        {
            m_findings.Add(std::move(*mixed));
        }
    }

private:
    void Add(std::uint32_t line, FindingId id, std::string message, std::vector<FindingName> names)
    {
        m_findings.Add(m_file, line, id, std::move(message), std::move(names));
    }

    void OnHeading(const ProfileLine& line)
    {
        if (line.number == 1 && m_afterMark && !line.name.empty())
        {
            Add(1, FindingId::kReadDifferentlyOnWindows, MarkBeforeHeadingMessage(line.name),
                {FindingName::Viewed(line.name)});
        }
        if (const std::size_t bracket = line.name.find(']'); bracket != std::string_view::npos)
        {
            const std::string_view windowsName = profile::TrimBlanks(line.name.substr(0, bracket));
            Add(line.number, FindingId::kReadDifferentlyOnWindows,
                BracketInHeadingMessage(profile::TrimBlanks(line.text), line.name, windowsName),
                {FindingName::Viewed(line.name), FindingName::Viewed(windowsName)});
        }
        ReportControlByte(line.number, line.name, "the section name " + QuotedName(line.name));
        if (line.section == ProfileLine::kNone)
        {
            return;
        }
        if (line.repeat)
        {
            Add(line.number, FindingId::kRepeatedSection,
                "section " + QuotedName(line.name) + " again (first on line " +
                    std::to_string(m_facts.sectionLines[line.section]) +
                    "): no key under this heading is ever read",
                {FindingName::Viewed(line.name)});
            return;
        }
        m_facts.sectionLines.push_back(line.number);
        m_section = line.name;
    }

    void OnKey(const ProfileLine& line)
    {
        const std::string_view key = line.name;
        ReportControlByte(line.number, line.name, "the key " + QuotedName(key));
        ReportControlByte(line.number, line.value, "the value of " + QuotedName(key));
        if (line.valueNumber == ProfileLine::kNone)
        {
            return;
        }
        if (line.repeat)
        {
            const std::string_view section = m_section; // keys are read in the latest section
            Add(line.number, FindingId::kRepeatedKey,
                "key " + QuotedName(key) + " again in section " + QuotedName(section) +
                    " (first on line " + std::to_string(m_facts.valueLines[line.valueNumber]) +
                    "): this line is ignored",
                {FindingName::Viewed(section), FindingName::Viewed(key)});
            return;
        }
        m_facts.valueLines.push_back(line.number);
        m_facts.valueLengths.push_back(static_cast<std::uint32_t>(line.value.size()));
    }

    void ReportControlByte(std::uint32_t line, std::string_view text, const std::string& where)
    {
        if (const std::optional<std::size_t> at = FirstControlByte(text))
        {
            Add(line, FindingId::kControlCharacter,
                "control character " + QuotedName(text.substr(*at, 1)) + " in " + where,
                {FindingName::Viewed(text)});
        }
    }

    ProfileFileFacts& m_facts;
    FindingCollector& m_findings;
    const CheckedFile m_file;
    const bool m_afterMark;
    EncodingTally m_tally;
    TextTally m_text;
    std::string_view m_section; // the name of the latest section read, in the index's text
};

} // namespace

ProfileFileFacts ReadProfileFile(const std::filesystem::path& file, CheckedFile which,
                                 FindingCollector& findings)
{
    ProfileFileFacts facts;
    std::string bytes;
    FileStamp stamp;
    if (!profile::SystemFileAccess().Read(file, bytes, stamp))
    {
        return facts;
    }
    facts.encoding = profile::DetectEncoding(bytes);
    FactCollector collector(facts, findings, which, facts.encoding == profile::Encoding::kUtf8Bom);
    facts.index = profile::IndexFileBytes(bytes, &collector);
    collector.Finish(facts.encoding != profile::Encoding::kUtf16Le);
    return facts;
}

} // namespace vantorcl::check
