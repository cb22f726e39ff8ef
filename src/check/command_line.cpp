#include "check/command_line.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "check/finding_collector.h"

namespace vantorcl::check
{

namespace
{

// A file named on the command line. The arguments are UTF-8 on Windows (see main.cpp), where a
// path made from a std::string may take it for the ANSI code page; elsewhere a file name is
// the bytes as given.
std::filesystem::path PathFromArgument(const std::string& arg)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(arg.begin(), arg.end()));
#else
    return std::filesystem::path(arg);
#endif
}

// `text` broken into lines of at most 78 columns after `indent`, at spaces.
std::string Wrapped(std::string_view text, std::size_t indent)
{
    // The indent counts toward this width, since column starts at indent.
    constexpr std::size_t kWidth = 78;
    std::string out(indent, ' ');
    std::size_t column = indent;
    while (!text.empty())
    {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // The 1 is the space before the word. At column 70 a word of 7 still fits (70 + 1 + 7 =
        // 78), one of 8 starts a new line. The test on column keeps a word too long for any line
        // from being preceded by an empty one: it stands alone and overruns.
        if (column > indent && column + 1 + word.size() > kWidth)
        {
            out.push_back('\n');
            out.append(indent, ' ');
            column = indent;
        }
        else if (column > indent)
        {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // Drops the word and the one space after it; with no space left the whole rest goes, which
        // ends the loop.
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    return out + "\n";
}

// The format set here is only a placeholder: ParseCommandLine replaces it once it knows what the
// arguments asked for.
ParsedCommandLine Error(std::string message)
{
    return ParsedCommandLine{std::nullopt, std::move(message), ReportFormat::kText};
}

// The format that the last --format among the options asks for, whatever else they hold.
ReportFormat FormatAskedFor(const std::vector<std::string>& args)
{
    // Each --format overrides the one before, so "--format=json --format=xml" ends as text, while
    // "--format=json --bogus" stays JSON and its error is reported as JSON. The scan stops at
    // "--", after which arguments are no longer options.
    ReportFormat format = ReportFormat::kText;
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i)
    {
        if (args[i] == "--format=json" ||
            (args[i] == "--format" && i + 1 < args.size() && args[i + 1] == "json"))
        {
            format = ReportFormat::kJson;
        }
        else if (args[i].starts_with("--format"))
        {
            // Reached by --format with any other value or none, and by any longer option name that
            // starts the same way.
            format = ReportFormat::kText;
        }
    }
    return format;
}

} // namespace

std::string HelpText()
{
    std::string text =
        "Usage: vantorcl-check [OPTION]... [DIR]\n"
        "Checks the files of a VantorCL program directory (DIR, or the current\n"
        "directory): the list file romdb.dat, the info file rominfo.dat and the\n"
        "settings file vantorcl.ini, found and read as the viewer finds and reads them.\n"
        "Reads only; writes nothing.\n"
        "\n"
        "Options:\n"
        "  --list FILE        check FILE as the list file\n"
        "  --info FILE        check FILE as the info file\n"
        "  --settings FILE    check FILE as the settings file\n"
        "  --format=text      one line per finding, FILE:LINE: SEVERITY: MESSAGE [ID],\n"
        "                     then a summary line (the default)\n"
        "  --format=json      one JSON document: {\"findings\": [{\"file\", \"line\"\n"
        "                     (null for the whole file), \"severity\", \"id\",\n"
        "                     \"message\", \"names\"}], \"kinds\": [{\"id\",\n"
        "                     \"severity\", \"count\", \"shown\"}], \"counts\":\n"
        "                     {\"names\", \"sections\", \"errors\", \"warnings\",\n"
        "                     \"notes\", \"ignored\"}}; on exit status 2\n"
        "                     {\"error\": MESSAGE}\n"
        "  --ignore=ID,...    report no findings of these kinds\n"
        "  --summary          only the number of findings of each kind, the most\n"
        "                     frequent first, each with its first finding (in JSON:\n"
        "                     the first finding of each kind)\n"
        "  --all              every finding of each kind; without it the report shows\n"
        "                     the first " +
        std::to_string(kShownPerKind) +
        " of each kind (in file order) and says how\n"
        "                     many there are\n"
        "  -h, --help         show this text and exit\n"
        "  -V, --version      show the version and exit\n"
        "\n"
        "Texts: in messages a name is quoted, with \\\" and \\\\ escaped, tab and vertical\n"
        "tab as \\t and \\v, other control bytes as \\xNN; all other bytes pass as they\n"
        "are. In JSON a text that is valid UTF-8 is given as it is (a byte-order mark\n"
        "at its start as \\ufeff); any other text is read as Windows-1252, as the viewer\n"
        "shows it. Control characters are \\u00NN. On Windows a console window gets\n"
        "each line of the report as the characters the viewer shows for its bytes;\n"
        "files and pipes get the bytes (UTF-8 where the files' texts are).\n"
        "\n"
        "Findings (ID, severity: what it means):\n";
    for (const FindingKind& kind : kFindingKinds)
    {
        text += "  " + std::string(kind.name) + ", " + std::string(SeverityName(kind.severity)) +
                ":\n" + Wrapped(kind.summary, 6);
    }
    text += "\n"
            "An error is text that the viewer never shows, or shows cut; a warning is\n"
            "anything else that makes a row show other than its maker meant; a note is\n"
            "what real lists do on purpose, to be silenced on its own. The report ends\n"
            "with the number of findings of each kind, the most frequent first, and a\n"
            "summary line.\n"
            "\n"
            "Exit status: 0 nothing found, 1 findings, 2 a usage error, a list file that\n"
            "cannot be read (with the system's reason), or too little memory for the files.\n";
    return text;
}

namespace
{

// The options, as a table: what each is called, what its value is, and what it does.
struct Option
{
    std::string_view name;      // "--list"
    std::string_view shortName; // the same option as an argument alone ("-h"), or nothing
    // What its value is, for the error when it has none ("a file"); nothing for an option
    // that takes no value.
    std::string_view needs;
    // Applies the option (and its value) to `options`. Returns the error, if any: the empty
    // text for a value it needs and has not got.
    std::optional<std::string> (*apply)(CheckOptions& options, const std::string& value);
};

template <bool CheckOptions::*kFlag>
std::optional<std::string> SetFlag(CheckOptions& options, const std::string&)
{
    options.*kFlag = true;
    return std::nullopt;
}

template <CheckedFile kFile>
std::optional<std::string> NameFile(CheckOptions& options, const std::string& value)
{
    if (value.empty())
    {
        return std::string();
    }
    options.files.named[static_cast<std::size_t>(kFile)] = PathFromArgument(value);
    return std::nullopt;
}

std::optional<std::string> SetFormat(CheckOptions& options, const std::string& value)
{
    if (value != "text" && value != "json")
    {
        return "unknown format \"" + value + "\" (text or json)";
    }
    options.format = value == "json" ? ReportFormat::kJson : ReportFormat::kText;
    return std::nullopt;
}

std::optional<std::string> Ignore(CheckOptions& options, const std::string& value)
{
    std::string_view ids = value;
    while (true)
    {
        const std::size_t comma = ids.find(',');
        const std::string_view id = ids.substr(0, comma);
        const std::optional<FindingId> found = FindingIdNamed(id);
        if (!found)
        {
            return "unknown finding id \"" + std::string(id) + "\"";
        }
        options.ignored.insert(*found);
        if (comma == std::string_view::npos)
        {
            return std::nullopt;
        }
        ids.remove_prefix(comma + 1);
    }
}

constexpr Option kOptions[] = {
    {"--help", "-h", {}, SetFlag<&CheckOptions::help>},
    {"--version", "-V", {}, SetFlag<&CheckOptions::version>},
    {"--summary", {}, {}, SetFlag<&CheckOptions::summary>},
    {"--all", {}, {}, SetFlag<&CheckOptions::all>},
    {"--list", {}, "a file", NameFile<CheckedFile::kList>},
    {"--info", {}, "a file", NameFile<CheckedFile::kInfo>},
    {"--settings", {}, "a file", NameFile<CheckedFile::kSettings>},
    {"--format", {}, "text or json", SetFormat},
    {"--ignore", {}, "finding ids", Ignore},
};

// Applies the option `args[i]` to `options`, its value after '=' or as the next argument (and
// then `i` moves on to it). Returns the error, if any.
std::optional<std::string> ApplyOption(const std::vector<std::string>& args, std::size_t& i,
                                       CheckOptions& options)
{
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const Option* const option =
        std::find_if(std::begin(kOptions), std::end(kOptions),
                     [&](const Option& o)
                     { return (!o.shortName.empty() && arg == o.shortName) || name == o.name; });
    if (option == std::end(kOptions))
    {
        return "unknown option \"" + arg + "\"";
    }
    std::optional<std::string> value;
    if (equals != std::string::npos)
    {
        value = arg.substr(equals + 1);
    }
    if (option->needs.empty())
    {
        if (value)
        {
            return "option \"" + name + "\" takes no value";
        }
        return option->apply(options, {});
    }
    if (!value && i + 1 < args.size())
    {
        value = args[++i];
    }
    std::optional<std::string> error = value ? option->apply(options, *value) : std::string();
    if (error && error->empty())
    {
        return "option \"" + name + "\" needs " + std::string(option->needs);
    }
    return error;
}

ParsedCommandLine Parse(const std::vector<std::string>& args)
{
    CheckOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
        {
            if (options.files.dir)
            {
                return Error("more than one directory given: \"" + arg + "\"");
            }
            options.files.dir = PathFromArgument(arg);
        }
        else if (arg == "--")
        {
            optionsEnded = true;
        }
        else if (std::optional<std::string> error = ApplyOption(args, i, options))
        {
            return Error(std::move(*error));
        }
    }
    return ParsedCommandLine{std::move(options), {}, ReportFormat::kText};
}

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine parsed = Parse(args);
    // A successful parse already holds the format in its options; it is copied out so that callers
    // find it in parsed.format either way, whether they print a report or an error.
    if (!parsed.options)
    {
        parsed.format = FormatAskedFor(args);
    }
    else
    {
        parsed.format = parsed.options->format;
    }
    return parsed;
}

} // namespace vantorcl::check
