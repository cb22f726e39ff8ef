#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "check/finding_collector.h"

namespace vantorcl::check
{

enum class ReportFormat
{
    kText,
    kJson,
};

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

// Writes a report while the findings come, in report order, so that however many there are
// it keeps none of them but the first of each kind (for the summary view):
//
// Text: one line per finding in the form compilers use ("file:line: severity: message [id]",
// the line left out for a finding about the whole file), then one line per kind with its
// count ("id: 3 warnings", and how many are shown when not all are), the most frequent first
// (kinds as frequent in the order of their first findings), then the summary line. The
// summary view puts the first finding of each kind under its count instead of every finding.
//
// JSON: one document, {"findings": [...], "kinds": [...], "counts": {...}}; each kind says
// how many of its findings "findings" holds ("shown"). The summary view lists only the first
// finding of each kind, in the order of "kinds".
//
// Of each kind the first `selection.perKind` findings are shown; a silenced kind is counted as
// ignored. Nothing is written before the first finding comes (a run that fails before it
// writes its error instead).
class ReportWriter final : public FindingSink
{
public:
    ReportWriter(ReportFileNames files, ReportFormat format, ReportView view,
                 FindingSelection selection, std::ostream& out);

    // The summary view keeps the first finding of each kind.
    bool KeepsFindings() const override { return m_view == ReportView::kSummary; }
    void Add(const Finding& finding) override;
    void AddDropped(FindingId id, std::size_t count) override;
    void Finish(std::size_t names, std::size_t sections) override;

    // What was counted; whole once Finish has run.
    const ReportCounts& Counts() const { return m_counts; }

private:
    struct Kind
    {
        FindingId id = FindingId::kMissingSection;
        std::size_t count = 0;
        std::size_t shown = 0; // of the first perKind: how many came
        std::uint64_t firstAt = static_cast<std::uint64_t>(-1); // arrival of its first
        std::optional<Finding> first;                           // kept for the summary view
    };

    void Start();
    std::vector<const Kind*> KindsByCount() const;
    void FinishText(const std::vector<const Kind*>& kinds);
    void FinishJson(const std::vector<const Kind*>& kinds);

    const ReportFileNames m_files;
    const ReportFormat m_format;
    const ReportView m_view;
    const FindingSelection m_selection;
    std::ostream& m_out;
    std::array<Kind, kFindingKinds.size()> m_kinds;
    ReportCounts m_counts;
    std::uint64_t m_arrived = 0;
    bool m_started = false;
    bool m_jsonFindingWritten = false;
};

// The JSON document of a run that ends with `message` instead of a report: {"error": ...}.
void WriteJsonError(std::string_view message, std::ostream& out);

// `bytes` as a JSON string of the text the viewer shows for them (DecodeText: valid UTF-8 as
// UTF-8, any other text as Windows-1252), a byte-order mark at the start of UTF-8 text kept
// as \ufeff. Quotes, backslashes and control characters (C1 included) are escaped. Written
// piece by piece, so that a long name costs no copy of itself.
void WriteJsonString(std::string_view bytes, std::ostream& out);
std::string JsonString(std::string_view bytes);

} // namespace vantorcl::check
