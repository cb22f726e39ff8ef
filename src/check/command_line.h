#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/checked_files.h"
#include "check/finding.h"
#include "check/report.h"

namespace vantorcl::check
{

// What the command line asks for.
struct CheckOptions
{
    bool help = false;
    bool version = false;
    ReportFormat format = ReportFormat::kText;
    bool summary = false; // only the count of each kind, with its first finding
    bool all = false;     // every finding of each kind, not only the first few
    std::set<FindingId> ignored;
    FileRequest files;
};

struct ParsedCommandLine
{
    std::optional<CheckOptions> options;
    std::string error; // when there are no options: what is wrong, for the usage message
    // The format the arguments ask for, even when they are wrong: the usage error is then
    // reported in it too.
    ReportFormat format = ReportFormat::kText;
};

// Reads the arguments after the program name:
//   [DIR] --list FILE --info FILE --settings FILE --format=text|json --ignore=ID,...
//   --summary --all --help (-h) --version (-V)
// Options that take a value take it after '=' or as the next argument; "--" ends the
// options. Files not named are looked for in DIR (see FindFilesToCheck).
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();

} // namespace vantorcl::check
