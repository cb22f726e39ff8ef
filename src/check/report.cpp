#include "check/report.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "data/profile_parser.h"
#include "data/text_decoding.h"
#include "data/windows_1252.h"

namespace vantorcl::check
{

namespace
{

// Zero takes the plural, as in "0 errors".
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

// The bytes of a JSON string go out in pieces of about this many.
constexpr std::size_t kJsonPiece = 4096;

// Where the piece of UTF-8 text that starts at `begin` ends: at a character's first byte, and
// not at a byte-order mark, which DecodeText would take for the mark of a text of its own.
std::size_t Utf8PieceEnd(std::string_view text, std::size_t begin)
{
    std::size_t end = std::min(text.size(), begin + kJsonPiece);
    while (end < text.size() && ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 ||
                                 text.substr(end).starts_with(profile::kUtf8Mark)))
    {
        ++end;
    }
    return end;
}

// "file:line: severity: message [id]".
void WriteFindingLine(const Finding& finding, const ReportFileNames& files, std::ostream& out)
{
    const FindingKind& kind = KindOf(finding.id);
    // The names are addressed by CheckedFile's value, so they must stand in that enum's order.
    out << files[static_cast<std::size_t>(finding.file)];
    if (finding.line != 0)
    {
        out << ':' << finding.line;
    }
    out << ": " << SeverityName(kind.severity) << ": " << finding.message << " [" << kind.name
        << "]\n";
}

void WriteJsonFinding(const Finding& finding, const ReportFileNames& files, std::ostream& out)
{
    const FindingKind& kind = KindOf(finding.id);
    out << "    {\"file\": ";
    WriteJsonString(files[static_cast<std::size_t>(finding.file)], out);
    out << ", \"line\": ";
    if (finding.line != 0)
    {
        out << finding.line;
    }
    else
    {
        out << "null";
    }
    out << ", \"severity\": \"" << SeverityName(kind.severity) << "\", \"id\": \"" << kind.name
        << "\", \"message\": ";
    WriteJsonString(finding.message, out);
    out << ", \"names\": [";
    for (std::size_t i = 0; i < finding.names.size(); ++i)
    {
        out << (i == 0 ? "" : ", ");
        WriteJsonString(finding.names[i].Text(), out);
    }
    out << "]}";
}

} // namespace

void WriteJsonString(std::string_view bytes, std::ostream& out)
{
    out.put('"');
    std::string piece;
    if (IsUtf8(bytes))
    {
        // The viewer does not show a byte-order mark at the start of a UTF-8 text, but it is
        // part of the name (and often the fault a finding is about): it is kept, escaped so
        // that it shows.
        while (bytes.starts_with(profile::kUtf8Mark))
        {
            out << "\\ufeff";
            bytes.remove_prefix(profile::kUtf8Mark.size());
        }
        std::u32string text;
        for (std::size_t begin = 0; begin < bytes.size();)
        {
            const std::size_t end = Utf8PieceEnd(bytes, begin);
            DecodeText(bytes.substr(begin, end - begin), text);
            piece.clear();
            for (const char32_t c : text)
            {
                AppendJsonCharacter(piece, c);
            }
            out << piece;
            begin = end;
        }
    }
    else
    {
        for (std::size_t begin = 0; begin < bytes.size(); begin += kJsonPiece)
        {
            piece.clear();
            for (const char c : bytes.substr(begin, kJsonPiece))
            {
                AppendJsonCharacter(piece, FromWindows1252(static_cast<unsigned char>(c)));
            }
            out << piece;
        }
    }
    out.put('"');
}

std::string JsonString(std::string_view bytes)
{
    std::ostringstream out;
    WriteJsonString(bytes, out);
    return std::move(out).str();
}

void WriteJsonError(std::string_view message, std::ostream& out)
{
    out << "{\"error\": ";
    WriteJsonString(message, out);
    out << "}\n";
}

ReportWriter::ReportWriter(ReportFileNames files, ReportFormat format, ReportView view,
                           FindingSelection selection, std::ostream& out)
    : m_files(std::move(files)), m_format(format), m_view(view), m_selection(std::move(selection)),
      m_out(out)
{
    for (const FindingKind& kind : kFindingKinds)
    {
        m_kinds[static_cast<std::size_t>(kind.id)].id = kind.id;
    }
}

void ReportWriter::Start()
{
    if (!m_started && m_format == ReportFormat::kJson)
    {
        m_out << "{\n  \"findings\": [";
    }
    m_started = true;
}

void ReportWriter::Add(const Finding& finding)
{
    if (m_selection.ignored.count(finding.id) != 0)
    {
        ++m_counts.ignored;
        return;
    }
    Kind& kind = m_kinds[static_cast<std::size_t>(finding.id)];
    const std::uint64_t at = m_arrived++;
    ++kind.count;
    if (kind.shown == std::max<std::size_t>(m_selection.perKind, 1))
    {
        return;
    }
    if (kind.shown++ == 0)
    {
        kind.firstAt = at;
        if (m_view == ReportView::kSummary)
        {
            kind.first = finding;
        }
    }
    if (m_view == ReportView::kSummary)
    {
        return;
    }
    Start();
    if (m_format == ReportFormat::kText)
    {
        WriteFindingLine(finding, m_files, m_out);
        return;
    }
    m_out << (m_jsonFindingWritten ? ",\n" : "\n");
    WriteJsonFinding(finding, m_files, m_out);
    m_jsonFindingWritten = true;
}

void ReportWriter::AddDropped(FindingId id, std::size_t count)
{
    if (m_selection.ignored.count(id) != 0)
    {
        m_counts.ignored += count;
        return;
    }
    m_kinds[static_cast<std::size_t>(id)].count += count;
}

std::vector<const ReportWriter::Kind*> ReportWriter::KindsByCount() const
{
    std::vector<const Kind*> kinds;
    for (const Kind& kind : m_kinds)
    {
        if (kind.count != 0)
        {
            kinds.push_back(&kind);
        }
    }
    // Kinds as frequent stay in the order of their first findings.
    std::sort(kinds.begin(), kinds.end(),
              [](const Kind* a, const Kind* b)
              { return a->count != b->count ? a->count > b->count : a->firstAt < b->firstAt; });
    return kinds;
}

void ReportWriter::Finish(std::size_t names, std::size_t sections)
{
    m_counts.names = names;
    m_counts.sections = sections;
    for (const Kind& kind : m_kinds)
    {
        m_counts.byKind[static_cast<std::size_t>(kind.id)] = kind.count;
        const Severity severity = KindOf(kind.id).severity;
        (severity == Severity::kError     ? m_counts.errors
         : severity == Severity::kWarning ? m_counts.warnings
                                          : m_counts.notes) += kind.count;
    }
    Start();
    const std::vector<const Kind*> kinds = KindsByCount();
    if (m_format == ReportFormat::kText)
    {
        FinishText(kinds);
    }
    else
    {
        FinishJson(kinds);
    }
}

void ReportWriter::FinishText(const std::vector<const Kind*>& kinds)
{
    for (const Kind* kind : kinds)
    {
        const std::string_view severity = SeverityName(KindOf(kind->id).severity);
        m_out << KindOf(kind->id).name << ": "
              << Counted(kind->count, severity, std::string(severity) + "s");
        if (m_view == ReportView::kSummary)
        {
            if (kind->first)
            {
                m_out << ", the first:\n";
                WriteFindingLine(*kind->first, m_files, m_out);
                continue;
            }
        }
        else if (kind->shown < kind->count)
        {
            m_out << " (the first " << kind->shown << " shown; --all shows every one)";
        }
        m_out << '\n';
    }
    const ReportCounts& counts = m_counts;
    m_out << Counted(counts.names, "name", "names") << ", "
          << Counted(counts.sections, "section", "sections") << ": "
          << Counted(counts.errors, "error", "errors") << ", "
          << Counted(counts.warnings, "warning", "warnings");
    if (counts.notes != 0)
    {
        m_out << ", " << Counted(counts.notes, "note", "notes");
    }
    if (counts.ignored != 0)
    {
        m_out << " (" << counts.ignored << " ignored)";
    }
    m_out << '\n';
}

void ReportWriter::FinishJson(const std::vector<const Kind*>& kinds)
{
    if (m_view == ReportView::kSummary)
    {
        for (const Kind* kind : kinds)
        {
            if (kind->first)
            {
                m_out << (m_jsonFindingWritten ? ",\n" : "\n");
                WriteJsonFinding(*kind->first, m_files, m_out);
                m_jsonFindingWritten = true;
            }
        }
    }
    m_out << (m_jsonFindingWritten ? "\n  ]" : "]") << ",\n  \"kinds\": [";
    const char* separator = "";
    for (const Kind* kind : kinds)
    {
        const std::size_t shown =
            m_view == ReportView::kFull ? kind->shown : std::min<std::size_t>(kind->shown, 1);
        m_out << separator << "{\"id\": \"" << KindOf(kind->id).name << "\", \"severity\": \""
              << SeverityName(KindOf(kind->id).severity) << "\", \"count\": " << kind->count
              << ", \"shown\": " << shown << "}";
        separator = ", ";
    }
    const ReportCounts& counts = m_counts;
    m_out << "],\n  \"counts\": {\"names\": " << counts.names
          << ", \"sections\": " << counts.sections << ", \"errors\": " << counts.errors
          << ", \"warnings\": " << counts.warnings << ", \"notes\": " << counts.notes
          << ", \"ignored\": " << counts.ignored << "}\n}\n";
}

} // namespace vantorcl::check
