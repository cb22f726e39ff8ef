// vantorcl-check over a random program directory: every finding stands on a line of its file,
// in file and line order, and what it says of a list name or a value agrees with the naive
// reader of the tests. Both reports are written, to memory; a run whose lines are told again
// (its sink keeps no finding) gives the same findings. The input is the list file,
// kSeparator, the info file, kSeparator, the settings file; a file whose part is missing
// (fewer separators) is not there.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check/checked_files.h"
#include "check/finding.h"
#include "check/program_check.h"
#include "check/report.h"
#include "data/info_section.h"
#include "data/profile_reader.h"
#include "data/program_files.h"
#include "data/rom_entry.h"
#include "fuzz/fuzz_files.h"
#include "tests/data/naive_profile_reader.h"
#include "tests/support/temp_dir.h"

namespace
{

using vantorcl::check::CheckedFile;
using vantorcl::check::Finding;
using vantorcl::check::FindingId;

// The length is given because the text starts with a NUL: one NUL, the eight characters of
// --next-- and one NUL make 10. Built from the bare literal, the view would end at the first NUL
// and be empty.
constexpr std::string_view kSeparator{"\0--next--\0", 10};

[[noreturn]] void Fail(const char* what, const Finding& finding)
{
    using vantorcl::fuzzing::Escaped;
    std::fprintf(stderr, "check_fuzz: %s\n  finding  file %d line %u [%s]: %s\n", what,
                 static_cast<int>(finding.file), finding.line,
                 std::string(vantorcl::check::KindOf(finding.id).name).c_str(),
                 Escaped(finding.message).c_str());
    for (const vantorcl::check::FindingName& name : finding.names)
    {
        std::fprintf(stderr, "  name     [%s]\n", Escaped(name.Text()).c_str());
    }
    __builtin_trap();
}

// For failures that concern the whole result, where there is no single finding to print.
[[noreturn]] void Fail(const char* what)
{
    vantorcl::fuzzing::Fail("check_fuzz", what);
}

// Reads from the file on disk, not from the input's parts, so it must run while this input's files
// are still in place.
std::string NaiveValue(std::string_view section, std::string_view key,
                       const std::filesystem::path& info)
{
    return vantorcl::testing::NaiveReadProfileValue(section, key, info);
}

// Keeps every finding a run hands on, with copies of the names it views.
class Recorder final : public vantorcl::check::FindingSink
{
public:
    bool KeepsFindings() const override { return false; } // it copies them
    void Add(const Finding& finding) override
    {
        Finding copy = finding;
        for (vantorcl::check::FindingName& name : copy.names)
        {
            name = vantorcl::check::FindingName::Owned(std::string(name.Text()));
        }
        findings.push_back(std::move(copy));
    }
    void AddDropped(FindingId, std::size_t) override {}
    void Finish(std::size_t namesRead, std::size_t) override { names = namesRead; }

    vantorcl::check::Findings findings;
    std::size_t names = 0;
};

// Hands each finding on to every sink.
class Tee final : public vantorcl::check::FindingSink
{
public:
    explicit Tee(std::vector<vantorcl::check::FindingSink*> sinks) : m_sinks(std::move(sinks)) {}
    bool KeepsFindings() const override
    {
        return std::any_of(m_sinks.begin(), m_sinks.end(),
                           [](const vantorcl::check::FindingSink* sink)
                           { return sink->KeepsFindings(); });
    }
    void Add(const Finding& finding) override
    {
        for (vantorcl::check::FindingSink* sink : m_sinks)
        {
            sink->Add(finding);
        }
    }
    void AddDropped(FindingId id, std::size_t count) override
    {
        for (vantorcl::check::FindingSink* sink : m_sinks)
        {
            sink->AddDropped(id, count);
        }
    }
    void Finish(std::size_t names, std::size_t sections) override
    {
        for (vantorcl::check::FindingSink* sink : m_sinks)
        {
            sink->Finish(names, sections);
        }
    }

private:
    std::vector<vantorcl::check::FindingSink*> m_sinks;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vantorcl;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::array<std::optional<std::string_view>, 3> parts;
    std::string_view rest = input;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const std::size_t split = rest.find(kSeparator);
        parts[i] = rest.substr(0, split);
        if (split == std::string_view::npos)
        {
            break;
        }
        rest.remove_prefix(split + kSeparator.size());
    }

    static const std::filesystem::path& dir = fuzzing::ScratchDirectory();
    const std::array<std::filesystem::path, 3> paths = {ListFilePath(dir), InfoFilePath(dir),
                                                        SettingsFilePath(dir)};
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (parts[i])
        {
            testing::WriteFile(paths[i], *parts[i]);
        }
        else
        {
            std::remove(paths[i].c_str());
        }
    }

    check::FileRequest request;
    request.dir = dir;
    const check::FilesToCheck files = check::FindFilesToCheck(request);
    const check::ReportFileNames names = {std::string(kListFileName), std::string(kInfoFileName),
                                          std::string(kSettingsFileName)};
    std::ostringstream report;
    Recorder result;
    std::vector<check::ReportWriter> writers;
    std::vector<check::FindingSink*> sinks = {&result};
    writers.reserve(4);
    for (const check::ReportView view : {check::ReportView::kFull, check::ReportView::kSummary})
    {
        for (const check::ReportFormat format :
             {check::ReportFormat::kText, check::ReportFormat::kJson})
        {
            writers.emplace_back(names, format, view, check::FindingSelection{}, report);
            sinks.push_back(&writers.back());
        }
    }
    Tee tee(sinks);
    if (!check::CheckProgram(files, check::kEveryFinding, tee))
    {
        Fail("the list file was not read");
    }
    // A sink that keeps no finding has the info and settings files' lines told again: the same
    // findings, in the same order.
    Recorder again;
    check::CheckProgram(files, check::kEveryFinding, again);
    if (again.findings.size() != result.findings.size())
    {
        Fail("the lines told again give another number of findings");
    }
    for (std::size_t i = 0; i < again.findings.size(); ++i)
    {
        const Finding& a = result.findings[i];
        const Finding& b = again.findings[i];
        bool same = a.file == b.file && a.line == b.line && a.id == b.id &&
                    a.message == b.message && a.names.size() == b.names.size();
        for (std::size_t n = 0; same && n < a.names.size(); ++n)
        {
            same = a.names[n].Text() == b.names[n].Text();
        }
        if (!same)
        {
            Fail("a finding of the lines told again is another", b);
        }
    }

    std::array<std::vector<std::string_view>, 3> lines;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        lines[i] = fuzzing::EditorLines(parts[i].value_or(std::string_view()));
    }
    const auto nonEmpty = std::count_if(lines[0].begin(), lines[0].end(),
                                        [](std::string_view line) { return !line.empty(); });
    if (result.names != static_cast<std::size_t>(nonEmpty))
    {
        Fail("the names counted are not the list's non-empty lines");
    }

    const Finding* previous = nullptr;
    for (const Finding& finding : result.findings)
    {
        const auto file = static_cast<std::size_t>(finding.file);
        if (previous != nullptr &&
            (previous->file > finding.file ||
             (previous->file == finding.file && previous->line > finding.line)))
        {
            Fail("a finding stands before an earlier one", finding);
        }
        previous = &finding;
        // A UTF-16 file's lines are those of its converted text; the bytes tell nothing.
        const bool utf16 = parts[file] && parts[file]->starts_with("\xFF\xFE");
        if (!utf16 && finding.line > lines[file].size())
        {
            Fail("a finding stands on a line its file does not have", finding);
        }
        const std::filesystem::path& info = paths[1];
        switch (finding.id)
        {
        case FindingId::kMissingSection:
        case FindingId::kEncodingMismatch:
            if (finding.line != 0)
            {
                if (finding.names.empty() || finding.names[0].Text() != lines[0][finding.line - 1])
                {
                    Fail("a missing section is not told of the name on its line", finding);
                }
                for (const std::string_view key : kInfoKeys)
                {
                    if (!NaiveValue(InfoSectionFor(finding.names[0].Text()), key, info).empty())
                    {
                        Fail("a name without a section has a value", finding);
                    }
                }
            }
            break;
        case FindingId::kDuplicateName:
            if (finding.names.empty() ||
                std::find(lines[0].begin(), lines[0].begin() + (finding.line - 1),
                          finding.names[0].Text()) == lines[0].begin() + (finding.line - 1))
            {
                Fail("a duplicate name has no earlier line", finding);
            }
            break;
        case FindingId::kMissingKey:
            for (std::size_t i = 1; i < finding.names.size(); ++i)
            {
                if (!NaiveValue(finding.names[0].Text(), finding.names[i].Text(), info).empty())
                {
                    Fail("a missing key has a value", finding);
                }
            }
            break;
        case FindingId::kValueCut:
            if (finding.file == CheckedFile::kInfo &&
                (finding.names.size() != 2 ||
                 NaiveValue(finding.names[0].Text(), finding.names[1].Text(), info).size() !=
                     kMaxProfileValueLength))
            {
                Fail("a cut value is not read cut", finding);
            }
            break;
        case FindingId::kLevelOutOfScale:
            if (finding.names.size() != 2 ||
                NaiveValue(finding.names[0].Text(), "pl", info) != finding.names[1].Text())
            {
                Fail("a level out of scale is not the level read", finding);
            }
            break;
        default:
            break;
        }
    }
    return 0;
}
