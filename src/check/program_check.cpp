#include "check/program_check.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/list_file_check.h"
#include "check/profile_file_check.h"
#include "check/settings_check.h"
#include "check/text_bytes.h"
#include "check/unreadable_file.h"
#include "check/windows_reading.h"
#include "data/info_section.h"
#include "data/profile_reader.h"
#include "data/rom_entry.h"

namespace vantorcl::check
{

namespace
{

using profile::ProfileIndex;

constexpr std::string_view kLevelKey =
    kInfoKeys[static_cast<std::size_t>(Column::PlayabilityLevel) - 1];

// The levels of the legend's scale, as the viewer shows them.
bool IsLevel(std::string_view value)
{
    return value.size() == 1 && value[0] >= '0' && value[0] <= '5';
}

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

void Add(FindingCollector& findings, CheckedFile file, std::uint32_t line, FindingId id,
         std::string message, std::vector<std::string> names)
{
    findings.Add(file, line, id, std::move(message), std::move(names));
}

// The findings that join the list and the info file: each name against the section it
// reaches, each section against the names that reach it.
void CheckNamesAgainstSections(const ListFileFacts& list, const ProfileFileFacts& info,
                               const FilesToCheck& files, FindingCollector& findings)
{
    const std::string listName = FileNameOf(files[CheckedFile::kList].path);
    const std::string infoName = FileNameOf(files[CheckedFile::kInfo].path);
    if (!info.index)
    {
        if (!list.names.empty())
        {
            Add(findings, CheckedFile::kInfo, 0, FindingId::kMissingSection,
                "cannot be read (" + WhyUnreadable(files[CheckedFile::kInfo].path) +
                    "): no name of the list has values",
                {});
        }
        return;
    }
    const ProfileIndex& index = *info.index;
    const bool utf16Info = info.encoding == profile::Encoding::kUtf16Le;
    constexpr std::size_t kNoName = static_cast<std::size_t>(-1);
    std::vector<std::size_t> firstNameOf(index.SectionCount(), kNoName);
    std::unordered_map<std::string_view, std::uint32_t> firstLineOf;
    firstLineOf.reserve(list.names.size());

    for (std::size_t i = 0; i < list.names.size(); ++i)
    {
        const ListName& name = list.names[i];
        const auto [first, isNew] = firstLineOf.emplace(name.text, name.line);
        if (!isNew)
        {
            Add(findings, CheckedFile::kList, name.line, FindingId::kDuplicateName,
                QuotedName(name.text) + " again (first on line " + std::to_string(first->second) +
                    "): two rows",
                {std::string(name.text)});
            continue;
        }
        const std::string section = InfoSectionFor(name.text);
        std::uint32_t number = index.FindSection(section);
        if (number == ProfileIndex::kNoSection && utf16Info &&
            KindOfText(name.text) == TextKind::kUtf8)
        {
            // The info file's texts are Windows-1252 here, as on Windows, so a UTF-8 name
            // beyond ASCII never meets its section, though both are spelt alike.
            number = index.FindSection(Utf8AsWindows1252(section));
            if (number != ProfileIndex::kNoSection)
            {
                if (firstNameOf[number] == kNoName)
                {
                    firstNameOf[number] = i;
                }
                Add(findings, CheckedFile::kList, name.line, FindingId::kEncodingMismatch,
                    EncodingMismatchMessage(name.text, info.sectionLines[number], listName,
                                            infoName),
                    {std::string(name.text), section});
                continue;
            }
        }
        if (number == ProfileIndex::kNoSection)
        {
            const bool empty = profile::TrimBlanks(section).empty();
            std::string message =
                empty ? QuotedName(name.text) +
                            " gives the empty section name: its row shows no values"
                      : "no section " + QuotedName(section) + " in " + infoName + " for " +
                            QuotedName(name.text) + ": its row shows no values";
            if (name.text.starts_with(profile::kUtf8Mark))
            {
                // An editor that saves UTF-8 with a mark puts it before the first name; the
                // list shows the name without it, but it is part of the section's name.
                message += " (the name starts with a UTF-8 byte-order mark, which is part of it)";
            }
            Add(findings, CheckedFile::kList, name.line, FindingId::kMissingSection,
                std::move(message), {std::string(name.text), section});
            continue;
        }
        if (BlankAtAnEnd(section))
        {
            Add(findings, CheckedFile::kList, name.line, FindingId::kReadDifferentlyOnWindows,
                BlankAtSectionEndMessage(name.text, section), {std::string(name.text), section});
        }
        if (firstNameOf[number] == kNoName)
        {
            firstNameOf[number] = i;
            continue;
        }
        const ListName& other = list.names[firstNameOf[number]];
        const std::string sectionName(index.SectionName(number));
        Add(findings, CheckedFile::kList, name.line, FindingId::kSectionCollision,
            QuotedName(name.text) + " reads the same section " + QuotedName(sectionName) + " as " +
                QuotedName(other.text) + " on line " + std::to_string(other.line) +
                ": both rows show the same values",
            {std::string(name.text), std::string(other.text), sectionName});
    }

    for (std::uint32_t number = 0; number < index.SectionCount(); ++number)
    {
        const std::string sectionName(index.SectionName(number));
        const std::uint32_t headingLine = info.sectionLines[number];
        if (firstNameOf[number] == kNoName)
        {
            Add(findings, CheckedFile::kInfo, headingLine, FindingId::kUnreachedSection,
                "section " + QuotedName(sectionName) + " is reached by no name in " + listName,
                {sectionName});
            continue;
        }
        std::string missing;
        std::vector<std::string> names = {sectionName};
        for (const std::string_view key : kInfoKeys)
        {
            const std::uint32_t value = index.FindValueNumber(number, key);
            if (value == ProfileIndex::kNoValue)
            {
                missing += (missing.empty() ? "" : ", ") + std::string(key);
                names.emplace_back(key);
                continue;
            }
            const std::uint32_t valueLine = info.valueLines[value];
            if (info.valueLengths[value] > kMaxProfileValueLength)
            {
                Add(findings, CheckedFile::kInfo, valueLine, FindingId::kValueCut,
                    std::string(key) + " of section " + QuotedName(sectionName) + " is " +
                        std::to_string(info.valueLengths[value]) +
                        " bytes long: it shows cut to its first " +
                        std::to_string(kMaxProfileValueLength),
                    {sectionName, std::string(key)});
            }
            if (key == kLevelKey && index.ValueAt(value).empty())
            {
                // Real lists leave the level of a game not rated empty.
                Add(findings, CheckedFile::kInfo, valueLine, FindingId::kLevelEmpty,
                    std::string(key) + " of section " + QuotedName(sectionName) +
                        " is empty: the row shows no level",
                    {sectionName});
            }
            else if (key == kLevelKey && !IsLevel(index.ValueAt(value)))
            {
                const std::string level(index.ValueAt(value));
                Add(findings, CheckedFile::kInfo, valueLine, FindingId::kLevelOutOfScale,
                    std::string(key) + " " + QuotedName(level) + " of section " +
                        QuotedName(sectionName) + " is not a level of the scale 0 to 5",
                    {sectionName, level});
            }
        }
        if (!missing.empty())
        {
            Add(findings, CheckedFile::kInfo, headingLine, FindingId::kMissingKey,
                "section " + QuotedName(sectionName) + " has no " + missing +
                    ": its row shows nothing there",
                std::move(names));
        }
    }
}

} // namespace

CheckResult CheckProgram(const FilesToCheck& files, const FindingSelection& selection)
{
    CheckResult result;
    FindingCollector findings(selection);
    for (const Finding& finding : files.findings)
    {
        findings.Add(finding);
    }
    const ListFileFacts list = ReadListFile(files[CheckedFile::kList].path, findings);
    result.listReadable = list.readable;
    if (!list.readable)
    {
        return result;
    }
    const ProfileFileFacts info =
        ReadProfileFile(files[CheckedFile::kInfo].path, CheckedFile::kInfo, findings);
    CheckNamesAgainstSections(list, info, files, findings);
    CheckSettingsFile(files[CheckedFile::kSettings].path, findings);

    ReportCounts& counts = result.counts;
    counts.names = list.names.size();
    counts.sections = info.index ? info.index->SectionCount() : 0;
    counts.ignored = findings.Ignored();
    for (const FindingKind& kind : kFindingKinds)
    {
        const std::size_t count = findings.Count(kind.id);
        counts.byKind[static_cast<std::size_t>(kind.id)] = count;
        (kind.severity == Severity::kError     ? counts.errors
         : kind.severity == Severity::kWarning ? counts.warnings
                                               : counts.notes) += count;
    }
    result.findings = findings.TakeFindings();
    return result;
}

} // namespace vantorcl::check
