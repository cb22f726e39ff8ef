#include "check/settings_check.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "check/profile_file_check.h"
#include "check/text_bytes.h"
#include "check/unreadable_file.h"
#include "data/profile_reader.h"
#include "data/settings.h"

namespace vantorcl::check
{

namespace
{

using profile::ProfileIndex;

// The keys whose lines the findings name, in this order.
constexpr std::array<std::string_view, 2> kKeys = {kListVersionKey, kFirstRunKey};

// The settings section as read, for the findings about its keys.
struct SettingsSection
{
    const ProfileFileFacts& facts;
    std::uint32_t number = ProfileIndex::kNoSection;
    // A key that is missing is reported at the section's heading, or at the file (0) when
    // there is no section.
    std::uint32_t line = 0;

    // The line of the finding about value `value` of kKeys[key].
    std::uint32_t LineOf(std::uint32_t value, std::size_t key) const
    {
        return value == ProfileIndex::kNoValue ? line : facts.KeyLine(number, key);
    }
};

std::string Heading()
{
    return "[" + std::string(kSettingsSection) + "]";
}

// `names`: the key, and its value when it has one.
void AddSettings(FindingCollector& findings, std::uint32_t line, std::string message,
                 std::vector<FindingName> names)
{
    findings.Add(CheckedFile::kSettings, line, FindingId::kSettings, std::move(message),
                 std::move(names));
}

void CheckListVersion(const SettingsSection& section, FindingCollector& findings)
{
    const ProfileIndex& index = *section.facts.index;
    const std::string key(kListVersionKey);
    const std::uint32_t version = index.FindValueNumber(section.number, kListVersionKey);
    const std::string shownAlone =
        ": the caption, the hint and the About box show their fixed texts alone";
    if (version == ProfileIndex::kNoValue)
    {
        AddSettings(findings, section.line, "no " + key + " in " + Heading() + shownAlone,
                    {FindingName::Viewed(kListVersionKey)});
    }
    else if (index.ValueAt(version).empty())
    {
        AddSettings(findings, section.LineOf(version, 0), key + " is empty" + shownAlone,
                    {FindingName::Viewed(kListVersionKey)});
    }
    else if (const std::optional<std::uint32_t> length = section.facts.CutLength(version))
    {
        findings.Add(CheckedFile::kSettings, section.LineOf(version, 0), FindingId::kValueCut,
                     key + " is " + std::to_string(*length) +
                         " bytes long: it shows cut to its first " +
                         std::to_string(kMaxProfileValueLength),
                     {FindingName::Viewed(kListVersionKey)});
    }
}

void CheckFirstRun(const SettingsSection& section, FindingCollector& findings)
{
    const ProfileIndex& index = *section.facts.index;
    const std::string key(kFirstRunKey);
    const std::uint32_t firstRun = index.FindValueNumber(section.number, kFirstRunKey);
    if (firstRun == ProfileIndex::kNoValue)
    {
        AddSettings(findings, section.line,
                    "no " + key + " in " + Heading() +
                        ": it reads as not 1, so the list fills when the main window opens",
                    {FindingName::Viewed(kFirstRunKey)});
        return;
    }
    // Its own copy (of at most 799 bytes): a run that tells the file's lines again lets the
    // index go before this finding's turn.
    const std::string_view text = index.ValueAt(firstRun);
    if (!ReadsAsNumber(text))
    {
        AddSettings(findings, section.LineOf(firstRun, 1),
                    key + " " + QuotedName(text) +
                        " is not a number: it reads as not 1, so the list fills when the main "
                        "window opens",
                    {FindingName::Viewed(kFirstRunKey), FindingName::Owned(std::string(text))});
    }
}

} // namespace

ProfileFileFacts CheckSettingsFile(const std::filesystem::path& file, FindingCollector& findings,
                                   bool lineFindings)
{
    const LineFindings add = [&findings](Finding finding) { findings.Add(std::move(finding)); };
    ProfileFileFacts facts =
        ReadProfileFile(file, CheckedFile::kSettings, kKeys, lineFindings ? add : LineFindings());
    for (Finding& finding : facts.findings)
    {
        findings.Add(std::move(finding));
    }
    if (!facts.index)
    {
        AddSettings(findings, 0,
                    "cannot be read (" + WhyUnreadable(file) +
                        "): clversion is empty and firstime reads as not 1, so the list "
                        "fills when the main window opens",
                    {});
        return facts;
    }
    SettingsSection section{facts};
    section.number = facts.index->FindSection(kSettingsSection);
    if (section.number != ProfileIndex::kNoSection)
    {
        section.line = facts.sectionLines[section.number];
    }
    CheckListVersion(section, findings);
    CheckFirstRun(section, findings);
    return facts;
}

void TellSettingsLinesAgain(ProfileFileFacts& facts, const LineFindings& findings)
{
    // Nothing but the lines' own findings: what the settings are is said already.
    class NothingMore final : public profile::ProfileLineListener
    {
    public:
        void OnLine(const profile::ProfileLine&) override {}
    };
    NothingMore nothingMore;
    TellLinesAgain(facts, CheckedFile::kSettings, kKeys, findings, nothingMore);
}

} // namespace vantorcl::check
