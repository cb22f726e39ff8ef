#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"

namespace vantorcl::check
{

// What a report tells besides the findings.
struct ReportCounts
{
    std::size_t names = 0;
    std::size_t sections = 0;
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t notes = 0;
    std::size_t ignored = 0; // findings of kinds silenced with --ignore, not reported
    // By FindingId: how many findings of the kind there are, the report showing all of them
    // or only the first few.
    std::array<std::size_t, kFindingKinds.size()> byKind{};
};

// How each checked file is named in the report, by CheckedFile.
using ReportFileNames = std::array<std::string, 3>;

// How much of the findings a report shows: all of them, or for a first look at a large list
// only how many there are of each kind, with the first of each.
enum class ReportView
{
    kFull,
    kSummary,
};

// How many findings of one kind there are, how many of them `findings` hold, and the index of
// the first of those (kNoFinding when they hold none).
struct KindCount
{
    static constexpr std::size_t kNoFinding = static_cast<std::size_t>(-1);

    FindingId id = FindingId::kMissingSection;
    std::size_t count = 0;
    std::size_t shown = 0;
    std::size_t first = kNoFinding;
};

// The kinds that `counts` count, the most frequent first (kinds as frequent in the order of
// their first findings in `findings`).
std::vector<KindCount> CountByKind(const Findings& findings, const ReportCounts& counts);

// One line per finding in the form compilers use ("file:line: severity: message [id]", the
// line left out for a finding about the whole file), then one line per kind with its count
// ("id: 3 warnings", and how many are shown when `findings` hold fewer), the most frequent
// first, then the summary line. The summary view puts the first finding of each kind under
// its count instead of every finding.
void WriteTextReport(const Findings& findings, const ReportCounts& counts,
                     const ReportFileNames& files, ReportView view, std::ostream& out);

// One JSON document: {"findings": [...], "kinds": [...], "counts": {...}}; each kind says how
// many of its findings "findings" holds ("shown"). The summary view lists only the first
// finding of each kind, in the order of "kinds".
void WriteJsonReport(const Findings& findings, const ReportCounts& counts,
                     const ReportFileNames& files, ReportView view, std::ostream& out);

// The JSON document of a run that ends with `message` instead of a report: {"error": ...}.
void WriteJsonError(std::string_view message, std::ostream& out);

// `bytes` as a JSON string of the text the viewer shows for them (DecodeText: valid UTF-8 as
// UTF-8, any other text as Windows-1252), a byte-order mark at the start of UTF-8 text kept
// as \ufeff. Quotes, backslashes and control characters (C1 included) are escaped.
std::string JsonString(std::string_view bytes);

} // namespace vantorcl::check
