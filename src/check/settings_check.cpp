#include "check/settings_check.h"

#include <string>

#include "check/profile_file_check.h"
#include "check/text_bytes.h"
#include "data/profile_reader.h"
#include "data/settings.h"

namespace vantorcl::check
{

void CheckSettingsFile(const std::filesystem::path& file, Findings& findings)
{
    ProfileFileFacts facts = ReadProfileFile(file, CheckedFile::kSettings);
    findings.insert(findings.end(), std::make_move_iterator(facts.findings.begin()),
                    std::make_move_iterator(facts.findings.end()));
    const auto add = [&](std::uint32_t line, std::string message)
    {
        findings.push_back(
            Finding{CheckedFile::kSettings, line, FindingId::kSettings, std::move(message), {}});
    };

    if (!facts.index)
    {
        add(0, "cannot be read: clversion is empty and firstime reads as not 1, so the list "
               "fills when the main window opens");
        return;
    }
    const profile::ProfileIndex& index = *facts.index;
    const std::uint32_t section = index.FindSection(kSettingsSection);
    // A key that is missing is reported at the section's heading, or at the file when
    // there is no section.
    const std::uint32_t sectionLine =
        section == profile::ProfileIndex::kNoSection ? 0 : facts.sectionLines[section];
    const auto keyLine = [&](std::uint32_t value)
    { return value == profile::ProfileIndex::kNoValue ? sectionLine : facts.valueLines[value]; };
    std::string heading = "[";
    heading.append(kSettingsSection).push_back(']');

    const std::uint32_t version = index.FindValueNumber(section, kListVersionKey);
    if (version == profile::ProfileIndex::kNoValue)
    {
        add(sectionLine, "no " + std::string(kListVersionKey) + " in " + heading +
                             ": the caption, the hint and the About box show their fixed "
                             "texts alone");
    }
    else if (index.ValueAt(version).empty())
    {
        add(keyLine(version), std::string(kListVersionKey) +
                                  " is empty: the caption, the hint and the About box show "
                                  "their fixed texts alone");
    }
    else if (facts.valueLengths[version] > kMaxProfileValueLength)
    {
        findings.push_back(Finding{
            CheckedFile::kSettings,
            keyLine(version),
            FindingId::kValueCut,
            std::string(kListVersionKey) + " is " + std::to_string(facts.valueLengths[version]) +
                " bytes long: it shows cut to its first " + std::to_string(kMaxProfileValueLength),
            {std::string(kListVersionKey)}});
    }

    const std::uint32_t firstRun = index.FindValueNumber(section, kFirstRunKey);
    const std::string_view firstRunText =
        firstRun == profile::ProfileIndex::kNoValue ? std::string_view() : index.ValueAt(firstRun);
    if (!ReadsAsNumber(firstRunText))
    {
        add(keyLine(firstRun),
            (firstRun == profile::ProfileIndex::kNoValue
                 ? "no " + std::string(kFirstRunKey) + " in " + heading
                 : std::string(kFirstRunKey) + " " + QuotedName(firstRunText) +
                       " is not a number") +
                ": it reads as not 1, so the list fills when the main window opens");
    }
}

} // namespace vantorcl::check
