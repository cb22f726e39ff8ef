#include "tests/check/check_test_support.h"

#include <filesystem>
#include <sstream>

#include "check/run_check.h"

namespace vantorcl::check::testing
{

namespace
{

std::string WithoutPrefix(std::string text, const std::string& prefix)
{
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
    {
        text.erase(at, prefix.size());
    }
    return text;
}

} // namespace

CheckRun RunIn(const vantorcl::testing::TempDir& dir, const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    CheckRun run;
    run.status = RunCheck(args, out, err);
    // The directory as the checker writes it: with the system's separator, and in a JSON
    // report with each backslash (Windows) doubled.
    const std::string prefix =
        dir.Path().string() + static_cast<char>(std::filesystem::path::preferred_separator);
    std::string jsonPrefix;
    for (const char c : prefix)
    {
        jsonPrefix += c == '\\' ? "\\\\" : std::string(1, c);
    }
    run.out = WithoutPrefix(WithoutPrefix(out.str(), jsonPrefix), prefix);
    run.err = WithoutPrefix(err.str(), prefix);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
    {
        run.lines.push_back(line);
    }
    return run;
}

} // namespace vantorcl::check::testing
