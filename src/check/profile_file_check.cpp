#include "check/profile_file_check.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "check/text_bytes.h"
#include "check/windows_reading.h"
#include "data/ascii_case.h"
#include "data/profile_cache.h"
#include "data/profile_reader.h"

namespace vantorcl::check
{

namespace
{

using profile::ProfileLine;

// Collects the facts line by line while the index is built.
class FactCollector final : public profile::ProfileLineListener
{
public:
    FactCollector(ProfileFileFacts& facts, std::span<const std::string_view> keys,
                  const LineFindings& findings, CheckedFile file, bool afterMark,
                  profile::ProfileLineListener* after = nullptr)
        : m_facts(facts), m_keys(keys), m_findings(findings), m_file(file), m_afterMark(afterMark),
          m_after(after), m_record(after == nullptr)
    {
        m_facts.keyCount = keys.size();
    }

    void OnLine(const ProfileLine& line) override
    {
        OnLineItself(line);
        if (m_after != nullptr)
        {
            m_after->OnLine(line);
        }
    }

    void OnLineItself(const ProfileLine& line)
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
    // Those findings into the facts, in report order.
    void Finish(bool encodings)
    {
        if (std::optional<Finding> notText =
                m_text.Result(m_file, "lines that are not blank",
                              "the viewer reads what headings and keys its bytes happen to make"))
        {
            m_facts.findings.push_back(std::move(*notText));
        }
        if (!encodings)
        {
            return;
        }
        if (std::optional<Finding> mixed = m_tally.Result(m_file))
        {
            m_facts.findings.push_back(std::move(*mixed));
        }
    }

private:
    void Add(std::uint32_t line, FindingId id, std::string message, std::vector<FindingName> names)
    {
        if (m_findings)
        {
            m_findings(Finding{m_file, line, id, std::move(message), std::move(names)});
        }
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
        if (m_record)
        {
            m_facts.sectionLines.push_back(line.number);
            m_facts.keyLines.resize(m_facts.keyLines.size() + m_keys.size(), 0);
        }
        m_section = line.name;
        m_sectionLines.clear();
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
        // Keys are read in the latest section, whose values are numbered on from its first.
        if (line.repeat)
        {
            const std::uint32_t first = m_sectionLines[line.valueNumber - m_sectionFirstValue];
            Add(line.number, FindingId::kRepeatedKey,
                "key " + QuotedName(key) + " again in section " + QuotedName(m_section) +
                    " (first on line " + std::to_string(first) + "): this line is ignored",
                {FindingName::Viewed(m_section), FindingName::Viewed(key)});
            return;
        }
        if (m_sectionLines.empty())
        {
            m_sectionFirstValue = line.valueNumber;
        }
        m_sectionLines.push_back(line.number);
        if (!m_record)
        {
            return;
        }
        if (line.value.size() > kMaxProfileValueLength)
        {
            m_facts.cutValues.emplace_back(line.valueNumber,
                                           static_cast<std::uint32_t>(line.value.size()));
        }
        for (std::size_t i = 0; i < m_keys.size(); ++i)
        {
            if (EqualIgnoringAsciiCase(key, m_keys[i]))
            {
                m_facts.keyLines[line.section * m_keys.size() + i] = line.number;
            }
        }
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
    const std::span<const std::string_view> m_keys;
    const LineFindings& m_findings;
    const CheckedFile m_file;
    const bool m_afterMark;
    profile::ProfileLineListener* const m_after;
    // Whether the facts are recorded: not when the lines are told again, the facts made then.
    const bool m_record;
    EncodingTally m_tally;
    TextTally m_text;
    std::string_view m_section; // the name of the latest section read, in the index's text
    // The lines of that section's values, by value number from the first.
    std::vector<std::uint32_t> m_sectionLines;
    std::uint32_t m_sectionFirstValue = 0;
};

} // namespace

std::optional<std::uint32_t> ProfileFileFacts::CutLength(std::uint32_t value) const
{
    const auto found = std::lower_bound(cutValues.begin(), cutValues.end(), value,
                                        [](const std::pair<std::uint32_t, std::uint32_t>& cut,
                                           std::uint32_t v) { return cut.first < v; });
    if (found == cutValues.end() || found->first != value)
    {
        return std::nullopt;
    }
    return found->second;
}

ProfileFileFacts ReadProfileFile(const std::filesystem::path& file, CheckedFile which,
                                 std::span<const std::string_view> keys,
                                 const LineFindings& findings)
{
    ProfileFileFacts facts;
    std::string bytes;
    FileStamp stamp;
    if (!profile::SystemFileAccess().Read(file, bytes, stamp))
    {
        return facts;
    }
    facts.encoding = profile::DetectEncoding(bytes);
    FactCollector collector(facts, keys, findings, which,
                            facts.encoding == profile::Encoding::kUtf8Bom);
    facts.index = profile::IndexFileBytes(bytes, &collector);
    collector.Finish(facts.encoding != profile::Encoding::kUtf16Le);
    return facts;
}

void TellLinesAgain(ProfileFileFacts& facts, CheckedFile which,
                    std::span<const std::string_view> keys, const LineFindings& findings,
                    profile::ProfileLineListener& after)
{
    // The index tells its lines from its own text and records, just as they were told.
    FactCollector collector(facts, keys, findings, which,
                            facts.encoding == profile::Encoding::kUtf8Bom, &after);
    facts.index->TellLines(collector);
}

} // namespace vantorcl::check
