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

ProfileFileFacts CheckSettingsFile(const std::filesystem::path& file, FindingCollector& findings)
{
    // The keys whose lines the findings name, in this order.
    static constexpr std::array<std::string_view, 2> kKeys = {kListVersionKey, kFirstRunKey};
    ProfileFileFacts facts = ReadProfileFile(file, CheckedFile::kSettings, kKeys, findings);
    // `names`: the key, and its value when it has one.
    const auto add = [&](std::uint32_t line, std::string message, std::vector<FindingName> names)
    {
        findings.Add(CheckedFile::kSettings, line, FindingId::kSettings, std::move(message),
                     std::move(names));
    };

    if (!facts.index)
    {
        add(0,
            "cannot be read (" + WhyUnreadable(file) +
                "): clversion is empty and firstime reads as not 1, so the list "
                "fills when the main window opens",
            {});
        return facts;
    }
    const profile::ProfileIndex& index = *facts.index;
    const std::uint32_t section = index.FindSection(kSettingsSection);
    // A key that is missing is reported at the section's heading, or at the file when
    // there is no section.
    const std::uint32_t sectionLine =
        section == profile::ProfileIndex::kNoSection ? 0 : facts.sectionLines[section];
    const auto keyLine = [&](std::uint32_t value, std::size_t key) {
        return value == profile::ProfileIndex::kNoValue ? sectionLine : facts.KeyLine(section, key);
    };
    const std::string versionKey(kListVersionKey);
    const std::string firstRunKey(kFirstRunKey);
    const FindingName versionName = FindingName::Viewed(kListVersionKey);
    const FindingName firstRunName = FindingName::Viewed(kFirstRunKey);
    std::string heading = "[";
    heading.append(kSettingsSection).push_back(']');

    const std::uint32_t version = index.FindValueNumber(section, kListVersionKey);
    if (version == profile::ProfileIndex::kNoValue)
    {
        add(sectionLine,
            "no " + versionKey + " in " + heading +
                ": the caption, the hint and the About box show their fixed "
                "texts alone",
            {versionName});
    }
    else if (index.ValueAt(version).empty())
    {
        add(keyLine(version, 0),
            versionKey + " is empty: the caption, the hint and the About box show "
                         "their fixed texts alone",
            {versionName});
    }
    else if (const std::optional<std::uint32_t> length = facts.CutLength(version))
    {
        findings.Add(CheckedFile::kSettings, keyLine(version, 0), FindingId::kValueCut,
                     versionKey + " is " + std::to_string(*length) +
                         " bytes long: it shows cut to its first " +
                         std::to_string(kMaxProfileValueLength),
                     {versionName});
    }

    const std::uint32_t firstRun = index.FindValueNumber(section, kFirstRunKey);
    const std::string_view firstRunText =
        firstRun == profile::ProfileIndex::kNoValue ? std::string_view() : index.ValueAt(firstRun);
    if (!ReadsAsNumber(firstRunText))
    {
        add(keyLine(firstRun, 1),
            (firstRun == profile::ProfileIndex::kNoValue
                 ? "no " + firstRunKey + " in " + heading
                 : firstRunKey + " " + QuotedName(firstRunText) + " is not a number") +
                ": it reads as not 1, so the list fills when the main window opens",
            firstRun == profile::ProfileIndex::kNoValue
                ? std::vector<FindingName>{firstRunName}
                : std::vector<FindingName>{firstRunName, FindingName::Viewed(firstRunText)});
    }
    return facts;
}

} // namespace vantorcl::check
