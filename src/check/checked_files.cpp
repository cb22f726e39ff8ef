#include "check/checked_files.h"

#include <string_view>

#include "check/text_bytes.h"
#include "data/program_file_lookup.h"
#include "data/program_files.h"

namespace vantorcl::check
{

std::string PathText(const std::filesystem::path& path)
{
#ifdef _WIN32
    // In C++20 u8string() yields char8_t, so the bytes are copied one by one into a plain
    // std::string.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

FilesToCheck FindFilesToCheck(const FileRequest& request)
{
    constexpr std::array<std::string_view, 3> kNames = {kListFileName, kInfoFileName,
                                                        kSettingsFileName};
    const std::filesystem::path dir = request.dir.value_or(std::filesystem::path("."));
    FilesToCheck result;
    for (std::size_t i = 0; i < kNames.size(); ++i)
    {
        FileToCheck& file = result.files[i];
        if (request.named[i])
        {
            file.path = *request.named[i];
            file.shownAs = PathText(file.path);
            continue;
        }
        const FileNameCandidates found = ExamineProgramFile(dir, kNames[i]);
        file.path = found.chosen.path;
        const std::filesystem::path name = file.path.filename();
        file.shownAs = PathText(request.dir ? *request.dir / name : name);

        const auto which = static_cast<CheckedFile>(i);
        const std::string wanted(kNames[i]);
        const std::string chosen = PathText(name);
        if (found.FoundByLetterCase())
        {
            result.findings.push_back(Finding{
                which,
                0,
                FindingId::kFileNameCase,
                "found as " + QuotedName(chosen) + " for " + QuotedName(wanted) +
                    " only by ignoring letter case: it works here and on Windows, but not with "
                    "tools that tell cases apart",
                {FindingName::Owned(wanted), FindingName::Owned(chosen)}});
        }
        if (found.Ambiguous())
        {
            std::string all;
            for (const std::string& candidate : found.names)
            {
                all += (all.empty() ? "" : ", ") + QuotedName(candidate);
            }
            std::vector<FindingName> names = {FindingName::Owned(wanted)};
            for (const std::string& candidate : found.names)
            {
                names.push_back(FindingName::Owned(candidate));
            }
            result.findings.push_back(Finding{
                which, 0, FindingId::kFileNameAmbiguous,
                std::to_string(found.names.size()) + " files answer to " + QuotedName(wanted) +
                    " ignoring letter case (" + all + "): only " + QuotedName(chosen) +
                    " is read, and a system that ignores case keeps one of them",
                std::move(names)});
        }
    }
    return result;
}

} // namespace vantorcl::check
