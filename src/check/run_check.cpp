#include "check/run_check.h"

#include "check/command_line.h"
#include "check/program_check.h"
#include "check/report.h"

#ifndef VANTORCL_VERSION
#error "VANTORCL_VERSION must name the project version"
#endif

namespace vantorcl::check
{

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.options)
    {
        err << "vantorcl-check: " << parsed.error << "\n"
            << "Try \"vantorcl-check --help\" for more information.\n";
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

    const FilesToCheck files = FindFilesToCheck(options.files);
    CheckResult result = CheckProgram(files);
    if (!result.listReadable)
    {
        err << "vantorcl-check: " << files[CheckedFile::kList].shownAs << ": cannot be read\n";
        return kExitFailure;
    }
    ReportFileNames names;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        names[i] = files.files[i].shownAs;
    }

    ReportCounts counts;
    counts.names = result.names;
    counts.sections = result.sections;
    Findings reported;
    reported.reserve(result.findings.size());
    for (Finding& finding : result.findings)
    {
        if (options.ignored.count(finding.id) != 0)
        {
            ++counts.ignored;
            continue;
        }
        ++(KindOf(finding.id).severity == Severity::kError ? counts.errors : counts.warnings);
        reported.push_back(std::move(finding));
    }
    if (options.format == ReportFormat::kJson)
    {
        WriteJsonReport(reported, counts, names, out);
    }
    else
    {
        WriteTextReport(reported, counts, names, out);
    }
    out.flush();
    if (!out)
    {
        err << "vantorcl-check: the report could not be written\n";
        return kExitFailure;
    }
    return reported.empty() ? kExitClean : kExitFindings;
}

} // namespace vantorcl::check
