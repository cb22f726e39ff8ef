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

// How many findings of one kind a report has, and the index of the first of them.
struct KindCount
{
    FindingId id = FindingId::kMissingSection;
    std::size_t count = 0;
    std::size_t first = 0;
};

// The kinds that `findings` hold, the most frequent first (kinds as frequent in the order of
// their first findings).
std::vector<KindCount> CountByKind(const Findings& findings);

// One line per finding in the form compilers use ("file:line: severity: message [id]", the
// line left out for a finding about the whole file), then one line per kind with its count
// ("id: 3 warnings"), the most frequent first, then the summary line. The summary view puts
// the first finding of each kind under its count instead of every finding.
void WriteTextReport(const Findings& findings, const ReportCounts& counts,
                     const ReportFileNames& files, ReportView view, std::ostream& out);

// One JSON document: {"findings": [...], "kinds": [...], "counts": {...}}. The summary view
// lists only the first finding of each kind, in the order of "kinds".
void WriteJsonReport(const Findings& findings, const ReportCounts& counts,
                     const ReportFileNames& files, ReportView view, std::ostream& out);

// The JSON document of a run that ends with `message` instead of a report: {"error": ...}.
void WriteJsonError(std::string_view message, std::ostream& out);

// `bytes` as a JSON string of the text the viewer shows for them (DecodeText: valid UTF-8 as
// UTF-8, any other text as Windows-1252), a byte-order mark at the start of UTF-8 text kept
// as \ufeff. Quotes, backslashes and control characters (C1 included) are escaped.
std::string JsonString(std::string_view bytes);

} // namespace vantorcl::check
