#include "check/run_check.h"

#include <algorithm>
#include <new>

#include "check/command_line.h"
#include "check/program_check.h"
#include "check/report.h"
#include "check/unreadable_file.h"

#ifndef VANTORCL_VERSION
#error "VANTORCL_VERSION must name the project version"
#endif

namespace vantorcl::check
{

namespace
{

// Ends a run that cannot report: the message on `err`, and in a JSON run a document with it
// on `out` as well, for the scripts that read only that.
int Fail(const std::string& message, ReportFormat format, std::ostream& out, std::ostream& err)
{
    err << "vantorcl-check: " << message << "\n";
    if (format == ReportFormat::kJson)
    {
        WriteJsonError(message, out);
        out.flush();
    }
    return kExitFailure;
}

} // namespace

namespace
{

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.options)
    {
        Fail(parsed.error, parsed.format, out, err);
        err << "Try \"vantorcl-check --help\" for more information.\n";
        return kExitFailure;
    }
    const CheckOptions& options = *parsed.options;
    if (options.help)
    {
        out << HelpText();
        return kExitClean;
    }
    if (options.version)
    {
        out << "vantorcl-check (VantorCL) " << VANTORCL_VERSION << "\n";
        return kExitClean;
    }

    // Only a directory that some file is looked for in must be there.
    const bool dirUsed =
        std::any_of(options.files.named.begin(), options.files.named.end(),
                    [](const std::optional<std::filesystem::path>& named) { return !named; });
    if (options.files.dir && dirUsed)
    {
        if (const std::optional<std::string> why = WhyNotADirectory(*options.files.dir))
        {
            return Fail(PathText(*options.files.dir) + ": cannot be read as a directory: " + *why,
                        options.format, out, err);
        }
    }
    const FilesToCheck files = FindFilesToCheck(options.files);
    ReportFileNames names;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        names[i] = files.files[i].shownAs;
    }
    // The summary view shows one finding of each kind, whatever else is asked.
    const std::size_t perKind = options.summary ? 1 : options.all ? kEveryFinding : kShownPerKind;
    ReportWriter report(names, options.format,
                        options.summary ? ReportView::kSummary : ReportView::kFull,
                        FindingSelection{options.ignored, perKind}, out);
    if (!CheckProgram(files, perKind, report))
    {
        const FileToCheck& list = files[CheckedFile::kList];
        return Fail(list.shownAs + ": cannot be read: " + WhyUnreadable(list.path), options.format,
                    out, err);
    }
    out.flush();
    if (!out)
    {
        err << "vantorcl-check: the report could not be written\n";
        return kExitFailure;
    }
    const ReportCounts& counts = report.Counts();
    return counts.errors + counts.warnings + counts.notes == 0 ? kExitClean : kExitFindings;
}

} // namespace

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try
    {
        return Run(args, out, err);
    }
    catch (const std::bad_alloc&)
    {
        // What was read is let go on the way here, so the line below has memory enough.
        out.flush();
        err << "vantorcl-check: out of memory: the files are too large to be checked here\n";
        return kExitFailure;
    }
}

} // namespace vantorcl::check
