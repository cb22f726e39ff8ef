#include "check/report.h"

#include <algorithm>
#include <iterator>

#include "data/profile_parser.h"
#include "data/text_decoding.h"

namespace vantorcl::check
{

namespace
{

std::string Counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// One character of a JSON string: escaped when JSON needs it or it is a control character.
void AppendJsonCharacter(std::string& out, char32_t c)
{
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c)
    {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
    {
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
        return;
    }
    AppendUtf8(std::u32string_view(&c, 1), out);
}

} // namespace

std::string JsonString(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 2);
    out.push_back('"');
    // The viewer does not show a byte-order mark at the start of a UTF-8 text, but it is part
    // of the name (and often the fault a finding is about): it is kept, escaped so it shows.
    if (IsUtf8(bytes))
    {
        while (bytes.starts_with(profile::kUtf8Mark))
        {
            out += "\\ufeff";
            bytes.remove_prefix(profile::kUtf8Mark.size());
        }
    }
    for (const char32_t c : DecodeText(bytes))
    {
        AppendJsonCharacter(out, c);
    }
    out.push_back('"');
    return out;
}

std::vector<KindCount> CountByKind(const Findings& findings, const ReportCounts& counts)
{
    std::vector<KindCount> byId;
    byId.reserve(kFindingKinds.size());
    for (const FindingKind& kind : kFindingKinds)
    {
        byId.push_back(KindCount{kind.id, counts.byKind[static_cast<std::size_t>(kind.id)]});
    }
    for (std::size_t i = 0; i < findings.size(); ++i)
    {
        KindCount& kind = byId[static_cast<std::size_t>(findings[i].id)];
        kind.first = std::min(kind.first, i);
        ++kind.shown;
    }
    std::vector<KindCount> kinds;
    std::copy_if(byId.begin(), byId.end(), std::back_inserter(kinds),
                 [](const KindCount& kind) { return kind.count != 0; });
    // Kinds as frequent stay in the order of their first findings.
    std::sort(kinds.begin(), kinds.end(),
              [](const KindCount& a, const KindCount& b)
              { return a.count != b.count ? a.count > b.count : a.first < b.first; });
    return kinds;
}

namespace
{

// "file:line: severity: message [id]".
void WriteFindingLine(const Finding& finding, const ReportFileNames& files, std::ostream& out)
{
    const FindingKind& kind = KindOf(finding.id);
    out << files[static_cast<std::size_t>(finding.file)];
    if (finding.line != 0)
    {
        out << ':' << finding.line;
    }
    out << ": " << SeverityName(kind.severity) << ": " << finding.message << " [" << kind.name
        << "]\n";
}

// "id: 3 warnings".
void WriteKindCount(const KindCount& count, std::ostream& out)
{
    const std::string_view severity = SeverityName(KindOf(count.id).severity);
    out << KindOf(count.id).name << ": "
        << Counted(count.count, severity, std::string(severity) + "s");
}

// What a report says of a kind whose findings it shows only in part.
void WriteShownInPart(const KindCount& count, std::ostream& out)
{
    out << " (the first " << count.shown << " shown; --all shows every one)";
}

void WriteJsonFinding(const Finding& finding, const ReportFileNames& files, std::ostream& out)
{
    const FindingKind& kind = KindOf(finding.id);
    out << "    {\"file\": " << JsonString(files[static_cast<std::size_t>(finding.file)])
        << ", \"line\": ";
    if (finding.line != 0)
    {
        out << finding.line;
    }
    else
    {
        out << "null";
    }
    out << ", \"severity\": \"" << SeverityName(kind.severity) << "\", \"id\": \"" << kind.name
        << "\", \"message\": " << JsonString(finding.message) << ", \"names\": [";
    for (std::size_t i = 0; i < finding.names.size(); ++i)
    {
        out << (i == 0 ? "" : ", ") << JsonString(finding.names[i]);
    }
    out << "]}";
}

} // namespace

void WriteTextReport(const Findings& findings, const ReportCounts& counts,
                     const ReportFileNames& files, ReportView view, std::ostream& out)
{
    const std::vector<KindCount> kinds = CountByKind(findings, counts);
    if (view == ReportView::kFull)
    {
        for (const Finding& finding : findings)
        {
            WriteFindingLine(finding, files, out);
        }
        for (const KindCount& kind : kinds)
        {
            WriteKindCount(kind, out);
            if (kind.shown < kind.count)
            {
                WriteShownInPart(kind, out);
            }
            out << '\n';
        }
    }
    else
    {
        for (const KindCount& kind : kinds)
        {
            WriteKindCount(kind, out);
            if (kind.first == KindCount::kNoFinding)
            {
                out << '\n';
                continue;
            }
            out << ", the first:\n";
            WriteFindingLine(findings[kind.first], files, out);
        }
    }
    out << Counted(counts.names, "name", "names") << ", "
        << Counted(counts.sections, "section", "sections") << ": "
        << Counted(counts.errors, "error", "errors") << ", "
        << Counted(counts.warnings, "warning", "warnings");
    if (counts.notes != 0)
    {
        out << ", " << Counted(counts.notes, "note", "notes");
    }
    if (counts.ignored != 0)
    {
        out << " (" << counts.ignored << " ignored)";
    }
    out << '\n';
}

void WriteJsonReport(const Findings& findings, const ReportCounts& counts,
                     const ReportFileNames& files, ReportView view, std::ostream& out)
{
    const std::vector<KindCount> kinds = CountByKind(findings, counts);
    out << "{\n  \"findings\": [";
    const char* separator = "\n";
    bool written = false;
    const auto writeFinding = [&](const Finding& finding)
    {
        out << separator;
        WriteJsonFinding(finding, files, out);
        separator = ",\n";
        written = true;
    };
    if (view == ReportView::kFull)
    {
        std::for_each(findings.begin(), findings.end(), writeFinding);
    }
    else
    {
        for (const KindCount& kind : kinds)
        {
            if (kind.first != KindCount::kNoFinding)
            {
                writeFinding(findings[kind.first]);
            }
        }
    }
    out << (written ? "\n  ]" : "]") << ",\n  \"kinds\": [";
    separator = "";
    for (const KindCount& kind : kinds)
    {
        const std::size_t shown =
            view == ReportView::kFull ? kind.shown : std::min<std::size_t>(kind.shown, 1);
        out << separator << "{\"id\": \"" << KindOf(kind.id).name << "\", \"severity\": \""
            << SeverityName(KindOf(kind.id).severity) << "\", \"count\": " << kind.count
            << ", \"shown\": " << shown << "}";
        separator = ", ";
    }
    out << "],\n  \"counts\": {\"names\": " << counts.names << ", \"sections\": " << counts.sections
        << ", \"errors\": " << counts.errors << ", \"warnings\": " << counts.warnings
        << ", \"notes\": " << counts.notes << ", \"ignored\": " << counts.ignored << "}\n}\n";
}

void WriteJsonError(std::string_view message, std::ostream& out)
{
    out << "{\"error\": " << JsonString(message) << "}\n";
}

} // namespace vantorcl::check
