#include "check/program_check.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/list_file_check.h"
#include "check/profile_file_check.h"
#include "check/settings_check.h"
#include "check/text_bytes.h"
#include "check/unreadable_file.h"
#include "check/windows_reading.h"
#include "data/ascii_case.h"
#include "data/info_section.h"
#include "data/profile_reader.h"
#include "data/rom_entry.h"

namespace vantorcl::check
{

namespace
{

using profile::ProfileIndex;

// kInfoKeys runs one behind Column, hence the minus 1. The loop over kInfoKeys below compares its
// keys with this one.
constexpr std::string_view kLevelKey =
    kInfoKeys[static_cast<std::size_t>(Column::PlayabilityLevel) - 1];

// The levels of the legend's scale, as the viewer shows them.
bool IsLevel(std::string_view value)
{
    // Exactly one digit: "5" is a level, while "6", "05" and an empty value are not.
    return value.size() == 1 && value[0] >= '0' && value[0] <= '5';
}

// Spaces are left out on purpose: Windows trims those as well, so they make no difference between
// the two readings.
bool BlankAtAnEnd(std::string_view text)
{
    const auto blank = [](char c) { return c == '\t' || c == '\v'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

// A file's own name, for messages that name another file than their own.
std::string FileNameOf(const std::filesystem::path& file)
{
    return file.filename().string();
}

FindingName Viewed(std::string_view text)
{
    return FindingName::Viewed(text);
}

// What encoding-mismatch says of the UTF-8 list name `name`, whose section is on `line` of
// the UTF-16LE info file.
std::string EncodingMismatchMessage(std::string_view name, std::uint32_t line,
                                    const std::string& listName, const std::string& infoName)
{
    std::string message = QuotedName(name);
    message += " is UTF-8, but ";
    message += infoName;
    message += " is UTF-16LE, whose texts are read as Windows-1252 (as on Windows): the name "
               "cannot reach its section on line ";
    message += std::to_string(line);
    message += ", so its row shows no values; save ";
    message += infoName;
    message += " as UTF-8 (without a byte-order mark), or ";
    message += listName;
    message += " as Windows-1252";
    return message;
}

std::string MissingSectionMessage(std::string_view name, std::string_view section,
                                  const std::string& infoName)
{
    std::string message =
        profile::TrimBlanks(section).empty()
            ? QuotedName(name) + " gives the empty section name: its row shows no values"
            : "no section " + QuotedName(section) + " in " + infoName + " for " + QuotedName(name) +
                  ": its row shows no values";
    if (name.starts_with(profile::kUtf8Mark))
    {
        // An editor that saves UTF-8 with a mark puts it before the first name; the list
        // shows the name without it, but it is part of the section's name.
        message += " (the name starts with a UTF-8 byte-order mark, which is part of it)";
    }
    return message;
}

// Findings made before their turn in the report, handed on in report order as the report
// reaches their places.
class WaitingFindings final
{
public:
    explicit WaitingFindings(Findings findings) : m_findings(std::move(findings)) {}

    // Hands on those before (file, line), and with `inclusive` those on it too.
    void HandOnBefore(CheckedFile file, std::uint32_t line, bool inclusive, FindingSink& sink)
    {
        for (; m_next < m_findings.size(); ++m_next)
        {
            const Finding& finding = m_findings[m_next];
            const bool before = finding.file != file
                                    ? finding.file < file
                                    : finding.line < line || (inclusive && finding.line == line);
            if (!before)
            {
                return;
            }
            sink.Add(finding);
        }
    }
    void HandOnAll(FindingSink& sink)
    {
        for (; m_next < m_findings.size(); ++m_next)
        {
            sink.Add(m_findings[m_next]);
        }
    }

private:
    Findings m_findings;
    std::size_t m_next = 0;
};

// The findings of the kept ones of `collector`, in report order; what it counted beyond them
// goes to `sink` as dropped.
Findings TakeKeptCountingTheRest(FindingCollector& collector, FindingSink& sink)
{
    Findings kept = collector.TakeFindings();
    std::array<std::size_t, kFindingKinds.size()> keptByKind{};
    for (const Finding& finding : kept)
    {
        ++keptByKind[static_cast<std::size_t>(finding.id)];
    }
    for (const FindingKind& kind : kFindingKinds)
    {
        const std::size_t count = collector.Count(kind.id);
        const std::size_t shown = keptByKind[static_cast<std::size_t>(kind.id)];
        if (count > shown)
        {
            sink.AddDropped(kind.id, count - shown);
        }
    }
    return kept;
}

// The first of each distinct list name, for duplicate-name: open addressing over the numbers
// of the names, sized once for all of them and at most half full, a few bytes a name.
class FirstNames final
{
public:
    explicit FirstNames(const ListFileFacts& list) : m_list(list)
    {
        std::size_t size = 16;
        while (size < 2 * list.NameCount())
        {
            size *= 2;
        }
        m_slots.assign(size, kEmpty);
    }

    // The number of the first name whose text is that of name `i`: `i` when it is the first.
    // The names are asked for in their order.
    std::uint32_t FirstOf(std::uint32_t i)
    {
        const std::string_view text = m_list.Name(i).text;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>{}(text)&mask;; slot = (slot + 1) & mask)
        {
            if (m_slots[slot] == kEmpty)
            {
                m_slots[slot] = i;
                return i;
            }
            if (m_list.Name(m_slots[slot]).text == text)
            {
                return m_slots[slot];
            }
        }
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFF'FFFFu;

    const ListFileFacts& m_list;
    std::vector<std::uint32_t> m_slots;
};

// One run over the files read: the list's names against the info file's sections, each
// section against the names that reach it, every finding handed on in report order.
class ProgramCheck final
{
public:
    ProgramCheck(const FilesToCheck& files, const ListFileFacts& list, const ProfileFileFacts& info,
                 FindingSink& sink)
        : m_files(files), m_list(list), m_info(info), m_sink(sink),
          m_listName(FileNameOf(files[CheckedFile::kList].path)),
          m_infoName(FileNameOf(files[CheckedFile::kInfo].path))
    {
    }

    void CheckNames(WaitingFindings& waiting);
    void CheckSections(WaitingFindings& waiting);
    // The same, the info file's lines told again (its index let go): each finding of its lines
    // is made and handed on in its place, none waits.
    void TellSectionsAgain(ProfileFileFacts& info, WaitingFindings& waiting);

private:
    class SectionLines; // the info file's lines told again

    static constexpr std::uint32_t kNoName = 0xFFFF'FFFFu;

    void Add(CheckedFile file, std::uint32_t line, FindingId id, std::string message,
             std::vector<FindingName> names)
    {
        m_sink.Add(Finding{file, line, id, std::move(message), std::move(names)});
    }
    void CheckControlBytes(const ListName& name);
    void CheckName(std::uint32_t i);
    // The number of the section that list name `i` reaches, found by a UTF-8 name beyond a
    // UTF-16LE info file only as the encoding-mismatch it then is; kNoSection when it reaches
    // none (and has been told of, `section` then moved into the finding).
    std::uint32_t SectionOfName(std::uint32_t i, std::string& section);
    void CheckSection(std::uint32_t number, WaitingFindings& waiting);
    // What the heading of section `number`, named `name`, on `line` shows: whether a name
    // reaches it and which keys it lacks. Returns whether a name reaches it.
    bool CheckHeading(std::uint32_t number, std::string_view name, std::uint32_t line,
                      WaitingFindings& waiting);
    // What the value `text` of kInfoKeys[k] in section `section`, on `line`, shows (cut from
    // `cutFrom` bytes, when it was), into `values`.
    static void CheckValue(std::string_view section, std::size_t k, std::uint32_t line,
                           std::string_view text, std::optional<std::uint32_t> cutFrom,
                           Findings& values);

    const FilesToCheck& m_files;
    const ListFileFacts& m_list;
    const ProfileFileFacts& m_info;
    FindingSink& m_sink;
    const std::string m_listName;
    const std::string m_infoName;
    std::vector<std::uint32_t> m_firstNameOf; // by section: the first list name reaching it
    std::optional<FirstNames> m_firstNames;
};

void ProgramCheck::CheckNames(WaitingFindings& waiting)
{
    if (m_info.index)
    {
        m_firstNameOf.assign(m_info.index->SectionCount(), kNoName);
    }
    m_firstNames.emplace(m_list);
    for (std::uint32_t i = 0; i < m_list.NameCount(); ++i)
    {
        const ListName name = m_list.Name(i);
        waiting.HandOnBefore(CheckedFile::kList, name.line, false, m_sink);
        CheckControlBytes(name);
        waiting.HandOnBefore(CheckedFile::kList, name.line, true, m_sink);
        CheckName(i);
    }
    m_firstNames.reset();
}

void ProgramCheck::CheckControlBytes(const ListName& name)
{
    if (const std::optional<std::size_t> at = FirstControlByte(name.text))
    {
        Add(CheckedFile::kList, name.line, FindingId::kControlCharacter,
            "control character " + QuotedName(name.text.substr(*at, 1)) + " in the name " +
                QuotedName(name.text),
            {Viewed(name.text)});
    }
}

void ProgramCheck::CheckName(std::uint32_t i)
{
    if (!m_info.index)
    {
        return; // the info file says so itself, once for every name
    }
    const ListName name = m_list.Name(i);
    const std::uint32_t first = m_firstNames->FirstOf(i);
    if (first != i)
    {
        Add(CheckedFile::kList, name.line, FindingId::kDuplicateName,
            QuotedName(name.text) + " again (first on line " +
                std::to_string(m_list.Name(first).line) + "): two rows",
            {Viewed(name.text)});
        return;
    }
    std::string section = InfoSectionFor(name.text);
    const std::uint32_t number = SectionOfName(i, section);
    if (number == ProfileIndex::kNoSection)
    {
        return;
    }
    if (BlankAtAnEnd(section))
    {
        std::string message = BlankAtSectionEndMessage(name.text, section);
        Add(CheckedFile::kList, name.line, FindingId::kReadDifferentlyOnWindows, std::move(message),
            NamesOf(Viewed(name.text), FindingName::Owned(std::move(section))));
    }
    if (m_firstNameOf[number] == kNoName)
    {
        m_firstNameOf[number] = i;
        return;
    }
    const ListName other = m_list.Name(m_firstNameOf[number]);
    const std::string_view sectionName = m_info.index->SectionName(number);
    Add(CheckedFile::kList, name.line, FindingId::kSectionCollision,
        QuotedName(name.text) + " reads the same section " + QuotedName(sectionName) + " as " +
            QuotedName(other.text) + " on line " + std::to_string(other.line) +
            ": both rows show the same values",
        {Viewed(name.text), Viewed(other.text), Viewed(sectionName)});
}

std::uint32_t ProgramCheck::SectionOfName(std::uint32_t i, std::string& section)
{
    const ListName name = m_list.Name(i);
    const ProfileIndex& index = *m_info.index;
    const std::uint32_t number = index.FindSection(section);
    if (number != ProfileIndex::kNoSection)
    {
        return number;
    }
    if (m_info.encoding == profile::Encoding::kUtf16Le && KindOfText(name.text) == TextKind::kUtf8)
    {
        // The info file's texts are Windows-1252 here, as on Windows, so a UTF-8 name beyond
        // ASCII never meets its section, though both are spelt alike.
        const std::uint32_t spelt = index.FindSection(Utf8AsWindows1252(section));
        if (spelt != ProfileIndex::kNoSection)
        {
            if (m_firstNameOf[spelt] == kNoName)
            {
                m_firstNameOf[spelt] = i;
            }
            std::string message = EncodingMismatchMessage(name.text, m_info.sectionLines[spelt],
                                                          m_listName, m_infoName);
            Add(CheckedFile::kList, name.line, FindingId::kEncodingMismatch, std::move(message),
                NamesOf(Viewed(name.text), FindingName::Owned(std::move(section))));
            return ProfileIndex::kNoSection;
        }
    }
    std::string message = MissingSectionMessage(name.text, section, m_infoName);
    Add(CheckedFile::kList, name.line, FindingId::kMissingSection, std::move(message),
        NamesOf(Viewed(name.text), FindingName::Owned(std::move(section))));
    return ProfileIndex::kNoSection;
}

void ProgramCheck::CheckSections(WaitingFindings& waiting)
{
    if (!m_info.index)
    {
        waiting.HandOnBefore(CheckedFile::kInfo, 0, true, m_sink);
        if (m_list.NameCount() != 0)
        {
            Add(CheckedFile::kInfo, 0, FindingId::kMissingSection,
                "cannot be read (" + WhyUnreadable(m_files[CheckedFile::kInfo].path) +
                    "): no name of the list has values",
                {});
        }
        return;
    }
    for (std::uint32_t number = 0; number < m_info.index->SectionCount(); ++number)
    {
        CheckSection(number, waiting);
    }
}

bool ProgramCheck::CheckHeading(std::uint32_t number, std::string_view name, std::uint32_t line,
                                WaitingFindings& waiting)
{
    waiting.HandOnBefore(CheckedFile::kInfo, line, true, m_sink);
    if (m_firstNameOf[number] == kNoName)
    {
        Add(CheckedFile::kInfo, line, FindingId::kUnreachedSection,
            "section " + QuotedName(name) + " is reached by no name in " + m_listName,
            {Viewed(name)});
        return false;
    }
    std::string missing;
    std::vector<FindingName> names = {Viewed(name)};
    for (std::size_t k = 0; k < kInfoKeys.size(); ++k)
    {
        if (m_info.KeyLine(number, k) == 0)
        {
            missing += (missing.empty() ? "" : ", ") + std::string(kInfoKeys[k]);
            names.push_back(Viewed(kInfoKeys[k]));
        }
    }
    if (!missing.empty())
    {
        Add(CheckedFile::kInfo, line, FindingId::kMissingKey,
            "section " + QuotedName(name) + " has no " + missing + ": its row shows nothing there",
            std::move(names));
    }
    return true;
}

void ProgramCheck::CheckSection(std::uint32_t number, WaitingFindings& waiting)
{
    const ProfileIndex& index = *m_info.index;
    const std::string_view name = index.SectionName(number);
    if (!CheckHeading(number, name, m_info.sectionLines[number], waiting))
    {
        return;
    }
    Findings values; // on the keys' lines, which may come in any order
    for (std::size_t k = 0; k < kInfoKeys.size(); ++k)
    {
        const std::uint32_t value = index.FindValueNumber(number, kInfoKeys[k]);
        if (value != ProfileIndex::kNoValue)
        {
            CheckValue(name, k, m_info.KeyLine(number, k), index.ValueAt(value),
                       m_info.CutLength(value), values);
        }
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    for (const Finding& finding : values)
    {
        waiting.HandOnBefore(CheckedFile::kInfo, finding.line, true, m_sink);
        m_sink.Add(finding);
    }
}

void ProgramCheck::CheckValue(std::string_view section, std::size_t k, std::uint32_t line,
                              std::string_view text, std::optional<std::uint32_t> cutFrom,
                              Findings& values)
{
    const std::string key(kInfoKeys[k]);
    if (cutFrom)
    {
        values.push_back(Finding{
            CheckedFile::kInfo,
            line,
            FindingId::kValueCut,
            key + " of section " + QuotedName(section) + " is " + std::to_string(*cutFrom) +
                " bytes long: it shows cut to its first " + std::to_string(kMaxProfileValueLength),
            {Viewed(section), Viewed(kInfoKeys[k])}});
    }
    if (kInfoKeys[k] != kLevelKey)
    {
        return;
    }
    if (text.empty())
    {
        // Real lists leave the level of a game not rated empty.
        values.push_back(Finding{CheckedFile::kInfo,
                                 line,
                                 FindingId::kLevelEmpty,
                                 key + " of section " + QuotedName(section) +
                                     " is empty: the row shows no level",
                                 {Viewed(section)}});
    }
    else if (!IsLevel(text))
    {
        values.push_back(Finding{CheckedFile::kInfo,
                                 line,
                                 FindingId::kLevelOutOfScale,
                                 key + " " + QuotedName(text) + " of section " +
                                     QuotedName(section) + " is not a level of the scale 0 to 5",
                                 {Viewed(section), Viewed(text)}});
    }
}

// The findings of a line first, then what the line shows of its section (a heading) or of
// the section's value (a key's first line), each finding as it comes.
class ProgramCheck::SectionLines final : public profile::ProfileLineListener
{
public:
    SectionLines(ProgramCheck& check, WaitingFindings& waiting) : m_check(check), m_waiting(waiting)
    {
    }
    void OnLine(const profile::ProfileLine& line) override
    {
        using profile::ProfileLine;
        if (line.kind == ProfileLine::Kind::kHeading && line.section != ProfileLine::kNone &&
            !line.repeat)
        {
            m_name = line.name;
            m_reached = m_check.CheckHeading(line.section, line.name, line.number, m_waiting);
            return;
        }
        if (line.kind != ProfileLine::Kind::kKey || line.valueNumber == ProfileLine::kNone ||
            line.repeat || !m_reached)
        {
            return;
        }
        for (std::size_t k = 0; k < kInfoKeys.size(); ++k)
        {
            if (!EqualIgnoringAsciiCase(line.name, kInfoKeys[k]))
            {
                continue;
            }
            const bool cut = line.value.size() > kMaxProfileValueLength;
            Findings values;
            m_check.CheckValue(
                m_name, k, line.number, line.value.substr(0, kMaxProfileValueLength),
                cut ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(line.value.size()))
                    : std::nullopt,
                values);
            for (const Finding& finding : values)
            {
                m_waiting.HandOnBefore(CheckedFile::kInfo, finding.line, true, m_check.m_sink);
                m_check.m_sink.Add(finding);
            }
        }
    }

private:
    ProgramCheck& m_check;
    WaitingFindings& m_waiting;
    std::string_view m_name;
    bool m_reached = false;
};

void ProgramCheck::TellSectionsAgain(ProfileFileFacts& info, WaitingFindings& waiting)
{
    SectionLines sections(*this, waiting);
    const LineFindings handOn = [&](const Finding& finding)
    {
        // Before what the file's lines show together on the same line, as when they wait.
        waiting.HandOnBefore(CheckedFile::kInfo, finding.line, false, m_sink);
        m_sink.Add(finding);
    };
    TellLinesAgain(info, CheckedFile::kInfo, kInfoKeys, handOn, sections);
}

} // namespace

namespace
{

// The findings of how the list file was found, first in the report; those of the other files
// into `early`, to wait for their turn.
Findings FoundListFirst(const FilesToCheck& files, FindingCollector& early)
{
    Findings list;
    for (const Finding& finding : files.findings)
    {
        if (finding.file == CheckedFile::kList)
        {
            list.push_back(finding);
        }
        else
        {
            early.Add(finding);
        }
    }
    return list;
}

// Hands on what each line of the settings file shows, told again, each in its place among
// those that wait.
void TellSettingsAgain(ProfileFileFacts& settings, WaitingFindings& waiting, FindingSink& sink)
{
    if (!settings.index)
    {
        return;
    }
    TellSettingsLinesAgain(settings,
                           [&](const Finding& finding)
                           {
                               waiting.HandOnBefore(CheckedFile::kSettings, finding.line, false,
                                                    sink);
                               sink.Add(finding);
                           });
}

// Reads the info file, what its lines show into `early` to wait for its turn. With
// `tellAgain` only when they are few (no more than kShownPerKind of a kind); else
// `tellInfoAgain` says so, and none waits: its lines are to be told again.
ProfileFileFacts ReadInfoFile(const FilesToCheck& files, bool tellAgain, FindingCollector& early,
                              bool& tellInfoAgain)
{
    FindingCollector few(FindingSelection{{}, kShownPerKind});
    FindingCollector& lines = tellAgain ? few : early;
    ProfileFileFacts info =
        ReadProfileFile(files[CheckedFile::kInfo].path, CheckedFile::kInfo, kInfoKeys,
                        [&lines](Finding finding) { lines.Add(std::move(finding)); });
    tellInfoAgain = tellAgain && info.index && few.DroppedAny();
    if (tellAgain && !tellInfoAgain)
    {
        for (Finding& finding : few.TakeFindings())
        {
            early.Add(std::move(finding));
        }
    }
    for (Finding& finding : info.findings)
    {
        early.Add(std::move(finding));
    }
    return info;
}

} // namespace

bool CheckProgram(const FilesToCheck& files, std::size_t perKind, FindingSink& sink)
{
    // The info and settings files are read before the list, whose names need the info file's
    // index (and so what indexing takes meanwhile is not taken beside the list's names): what
    // their lines show waits for its turn, the first of each kind kept. Where every finding
    // is shown, their lines are told again once the list is done instead, and their findings
    // made then, in their places: none of them waits.
    const bool tellAgain = perKind == kEveryFinding && !sink.KeepsFindings();
    FindingCollector early(FindingSelection{{}, perKind});
    Findings listFirst = FoundListFirst(files, early);
    bool tellInfoAgain = false;
    ProfileFileFacts info = ReadInfoFile(files, tellAgain, early, tellInfoAgain);
    ProfileFileFacts settings =
        CheckSettingsFile(files[CheckedFile::kSettings].path, early, !tellAgain);
    ListFileFacts list = ReadListFile(files[CheckedFile::kList].path);
    if (!list.readable)
    {
        return false;
    }

    listFirst.insert(listFirst.end(), list.findings.begin(), list.findings.end());
    WaitingFindings waitingInList(std::move(listFirst));
    ProgramCheck check(files, list, info, sink);
    check.CheckNames(waitingInList);
    waitingInList.HandOnAll(sink);

    WaitingFindings waiting(TakeKeptCountingTheRest(early, sink));
    const std::size_t names = list.NameCount();
    const std::size_t sections = info.index ? info.index->SectionCount() : 0;
    if (tellInfoAgain)
    {
        list = ListFileFacts(); // every finding about it is out: not held beside the index
        check.TellSectionsAgain(info, waiting);
    }
    else
    {
        check.CheckSections(waiting);
    }
    if (tellAgain)
    {
        TellSettingsAgain(settings, waiting, sink);
    }
    waiting.HandOnAll(sink);
    sink.Finish(names, sections);
    return true;
}

} // namespace vantorcl::check
