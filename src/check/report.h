#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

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
    std::size_t ignored = 0; // findings of kinds silenced with --ignore, not reported
};

// How each checked file is named in the report, by CheckedFile.
using ReportFileNames = std::array<std::string, 3>;

// One line per finding in the form compilers use ("file:line: severity: message [id]", the
// line left out for a finding about the whole file), then the summary line.
void WriteTextReport(const Findings& findings, const ReportCounts& counts,
                     const ReportFileNames& files, std::ostream& out);

// One JSON document: {"findings": [...], "counts": {...}}.
void WriteJsonReport(const Findings& findings, const ReportCounts& counts,
                     const ReportFileNames& files, std::ostream& out);

// `bytes` as a JSON string of the text the viewer shows for them (DecodeText: valid UTF-8 as
// UTF-8, any other text as Windows-1252), a byte-order mark at the start of UTF-8 text kept
// as \ufeff. Quotes, backslashes and control characters (C1 included) are escaped.
std::string JsonString(std::string_view bytes);

} // namespace vantorcl::check
