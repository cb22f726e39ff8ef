/*
 * Answers questions about finding kinds from the table in finding.h, by position for an id and by
 * search for a name.
 */
#include "check/finding.h"

namespace vantorcl::check
{

std::string_view SeverityName(Severity severity)
{
    switch (severity)
    {
    case Severity::kNote:
        return "note";
    case Severity::kWarning:
        return "warning";
    case Severity::kError:
        break;
    }
    return "error";
}

const FindingKind& KindOf(FindingId id)
{
    // Right only while the table keeps FindingId's order; Count has no entry.
    return kFindingKinds[static_cast<std::size_t>(id)];
}

std::optional<FindingId> FindingIdNamed(std::string_view name)
{
    for (const FindingKind& kind : kFindingKinds)
    {
        if (kind.name == name)
        {
            return kind.id;
        }
    }
    return std::nullopt;
}

} // namespace vantorcl::check
