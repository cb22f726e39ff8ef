#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorcl::check
{

// How bad a finding is. An error is text of the files that the viewer never shows, or shows
// cut; a warning is anything else that makes a row show less, or other, than its maker meant;
// a note is what real lists do on purpose, told so that it can be silenced on its own.
enum class Severity
{
    kNote,
    kWarning,
    kError,
};

std::string_view SeverityName(Severity severity);

// The kinds of finding. Their ids are stable: scripts silence them by id (--ignore).
enum class FindingId
{
    kMissingSection,
    kMissingKey,
    kUnreachedSection,
    kSectionCollision,
    kDuplicateName,
    kRepeatedSection,
    kRepeatedKey,
    kValueCut,
    kLevelOutOfScale,
    kLevelEmpty,
    kReadDifferentlyOnWindows,
    kMixedEncoding,
    kEncodingMismatch,
    kControlCharacter,
    kNotText,
    kSettings,
    kFileNameCase,
    kFileNameAmbiguous,
    Count
};

struct FindingKind
{
    FindingId id;
    std::string_view name;
    Severity severity;
    std::string_view summary; // for --help
};

// Every kind, in the order of FindingId. Nothing else spells the ids.
inline constexpr std::array<FindingKind, static_cast<std::size_t>(FindingId::Count)> kFindingKinds =
    {{
        {FindingId::kMissingSection, "missing-section", Severity::kWarning,
         "a list name whose info section does not exist: its row shows no values"},
        {FindingId::kMissingKey, "missing-key", Severity::kWarning,
         "a section without one of MICROCODE, pl, RS, COMMENT"},
        {FindingId::kUnreachedSection, "unreached-section", Severity::kWarning,
         "an info section that no list name reaches"},
        {FindingId::kSectionCollision, "section-collision", Severity::kWarning,
         "two list names that read one section: both rows show the same values"},
        {FindingId::kDuplicateName, "duplicate-name", Severity::kWarning,
         "the same list line twice: two rows"},
        {FindingId::kRepeatedSection, "repeated-section", Severity::kError,
         "a later heading of a section already seen: its keys are never read"},
        {FindingId::kRepeatedKey, "repeated-key", Severity::kError,
         "a later line of a key already seen in its section: it is ignored"},
        {FindingId::kValueCut, "value-cut", Severity::kError,
         "a value longer than 799 bytes: it shows cut"},
        {FindingId::kLevelOutOfScale, "level-out-of-scale", Severity::kWarning,
         "a pl value that is not one of 0 to 5, the scale of the legend"},
        {FindingId::kLevelEmpty, "level-empty", Severity::kNote,
         "an empty pl value: the row shows no level (real lists leave a game not rated so)"},
        {FindingId::kReadDifferentlyOnWindows, "read-differently-on-windows", Severity::kWarning,
         "a line that Windows' own readers read otherwise: a ']' inside a heading's name, a "
         "UTF-8 mark before a heading on line 1, a list name whose section has a tab or vertical "
         "tab at an end, list lines ended by an LF alone"},
        {FindingId::kMixedEncoding, "mixed-encoding", Severity::kWarning,
         "UTF-8 lines and lines that are not UTF-8 in one file: read in one encoding (an "
         "editor, Windows' code page) one of the two groups shows wrongly"},
        {FindingId::kEncodingMismatch, "encoding-mismatch", Severity::kWarning,
         "a UTF-8 list name beyond ASCII beside a UTF-16LE info file, whose texts are read as "
         "Windows-1252 (as on Windows): the name cannot reach its section, so its row shows no "
         "values; save the info file as UTF-8, or the list as Windows-1252"},
        {FindingId::kControlCharacter, "control-character", Severity::kWarning,
         "NUL or another control byte inside a name or value"},
        {FindingId::kNotText, "not-text", Severity::kError,
         "a file that holds NUL bytes, or whose lines mostly hold control characters: no "
         "text file (UTF-16 without its byte-order mark, or another file under the name); "
         "the viewer reads it all the same"},
        {FindingId::kSettings, "settings", Severity::kWarning,
         "clversion missing or empty; firstime not a number (read as not 1)"},
        {FindingId::kFileNameCase, "file-name-case", Severity::kWarning,
         "a file found only by ignoring letter case: it works here and on Windows, not with "
         "tools that tell cases apart"},
        {FindingId::kFileNameAmbiguous, "file-name-ambiguous", Severity::kError,
         "several files whose names equal the file's name ignoring letter case: one is read"},
    }};

const FindingKind& KindOf(FindingId id);

// The kind of an id as written on the command line, or nothing.
std::optional<FindingId> FindingIdNamed(std::string_view name);

// The three files a finding can be about, in the order the report lists them.
enum class CheckedFile
{
    kList,
    kInfo,
    kSettings,
};

// A name a finding is about, as the files have it: a view of the bytes the run has read,
// which it keeps until its report is written, or a text of its own (a section name derived
// from a list name, a file name), so that a finding costs no copy of a long name.
class FindingName final
{
public:
    static FindingName Viewed(std::string_view text) { return FindingName(text, {}, false); }
    static FindingName Owned(std::string text) { return FindingName({}, std::move(text), true); }

    std::string_view Text() const { return m_owned ? std::string_view(m_text) : m_view; }

private:
    FindingName(std::string_view view, std::string text, bool owned)
        : m_view(view), m_text(std::move(text)), m_owned(owned)
    {
    }

    std::string_view m_view;
    std::string m_text;
    bool m_owned;
};

// The names of a finding, each moved in: a braced list would copy them, a name of its own
// with them.
template <class... Names> std::vector<FindingName> NamesOf(Names&&... names)
{
    std::vector<FindingName> all;
    all.reserve(sizeof...(names));
    (all.push_back(std::forward<Names>(names)), ...);
    return all;
}

// One problem in one place. `line` is 1-based in `file`; 0 for the file as a whole.
// `message` is bytes: the names in it are quoted with QuotedName. `names` are the names the
// finding is about.
struct Finding
{
    CheckedFile file = CheckedFile::kList;
    std::uint32_t line = 0;
    FindingId id = FindingId::kMissingSection;
    std::string message;
    std::vector<FindingName> names;
};

using Findings = std::vector<Finding>;

// Where a run's findings go, in report order: by file (list, info, settings), then by line,
// findings on one line in the order they were made. The names a finding views stay valid
// until Finish for a sink that keeps findings; for one that does not, only during Add.
class FindingSink
{
public:
    virtual ~FindingSink() = default;
    // Whether findings handed to Add are kept, with their views, until Finish.
    virtual bool KeepsFindings() const = 0;
    virtual void Add(const Finding& finding) = 0;
    // `count` more findings of the kind were made after those handed to Add: they are only
    // counted (a run keeps no more of a kind than its report shows).
    virtual void AddDropped(FindingId id, std::size_t count) = 0;
    // The run is over: it read `names` list names and `sections` info sections.
    virtual void Finish(std::size_t names, std::size_t sections) = 0;
};

} // namespace vantorcl::check
