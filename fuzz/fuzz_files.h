#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace vantorcl::fuzzing
{

// A directory of this process's own for the files a target writes: under TMPDIR when it is
// set (the smoke script points it at its own temporary folder), else in memory under
// /dev/shm, else under /tmp. Several fuzzing processes never share one. Removed at exit.
class ScratchDir final
{
public:
    ScratchDir()
    {
        const char* tmpdir = std::getenv("TMPDIR");
        std::filesystem::path base = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "";
        if (base.empty())
        {
            base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        }
        std::string pattern = (base / "vantorcl-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = pattern;
    }

    ~ScratchDir()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }

    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline const std::filesystem::path& ScratchDirectory()
{
    static const ScratchDir dir;
    return dir.Path();
}

// The lines of `bytes` as an editor numbers them, split here independently of the readers
// under test: CR LF, CR and LF each end a line; the last line needs no end.
inline std::vector<std::string_view> EditorLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] != '\r' && bytes[i] != '\n')
        {
            continue;
        }
        lines.push_back(bytes.substr(start, i - start));
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n')
        {
            ++i;
        }
        start = i + 1;
    }
    if (start < bytes.size())
    {
        lines.push_back(bytes.substr(start));
    }
    return lines;
}

// The first line of `text` (ended by an LF alone) and what follows it.
inline std::pair<std::string_view, std::string_view> SplitFirstLine(std::string_view text)
{
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
    {
        return {text, {}};
    }
    return {text.substr(0, end), text.substr(end + 1)};
}

// `bytes` for a diagnostic line: printable ASCII as it is, every other byte as \xNN, cut
// after `limit` bytes.
inline std::string Escaped(std::string_view bytes, std::size_t limit = 160)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i)
    {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
        {
            out += static_cast<char>(byte);
        }
        else
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    if (bytes.size() > limit)
    {
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    }
    return out;
}

// One value a finding shows, under its label.
struct Shown
{
    const char* label;
    std::string_view bytes;
};

// Tells what `target` found, each value on a line of its own, escaped, and stops the run so
// that the fuzzer keeps the input.
[[noreturn]] inline void Fail(const char* target, std::string_view what,
                              std::initializer_list<Shown> shown = {})
{
    std::fprintf(stderr, "%s: %.*s\n", target, static_cast<int>(what.size()), what.data());
    for (const Shown& value : shown)
    {
        std::fprintf(stderr, "  %-8s [%s]\n", value.label, Escaped(value.bytes).c_str());
    }
    __builtin_trap();
}

} // namespace vantorcl::fuzzing
