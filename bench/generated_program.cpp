#include "bench/generated_program.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <numeric>
#include <random>
#include <vector>

#include "data/ascii_case.h"
#include "data/info_section.h"
#include "data/program_files.h"
#include "tests/support/temp_dir.h"

namespace vantorcl::bench
{

namespace
{

// Ten first words, so each one starts about a tenth of the names; none is part of another.
constexpr std::array<std::string_view, 10> kFirstWords = {
    "Big", "Super", "Mega", "Tiny", "Wild", "Dark", "Hyper", "Royal", "Lucky", "Etoile"};
constexpr std::size_t kLuckyWord = 8;
// "Etoile" is written with its accent, É or é: in UTF-8 in the names of even serial numbers,
// in Windows-1252 in the others, so that the list file mixes the two as lists do that were
// edited on both kinds of system.
constexpr std::size_t kAccentedWord = 9;
constexpr std::array<std::string_view, 12> kSecondWords = {"Race",      "Kart",   "Golf",  "Quest",
                                                           "Soccer",    "Tennis", "Pilot", "Ninja",
                                                           "Wrestling", "Hockey", "Tales", "Rally"};
constexpr std::array<std::string_view, 9> kTags = {
    "(U) [!]", "(E)", "(J)", "(U)", "(E) [b1]", "(J) [!]", "(U) (V1.1)", "(E) (M3)", "(U) [t1]"};
constexpr std::array<std::string_view, 8> kMicroCodes = {
    "PLYEX 1.23", "PLYEX2 2.05", "PLYLX 1.21",  "PLYEXBG 2.08",
    "VSPEX 1.05", "RSP SW 2.0X", "PLYZEX 2.06", "Unknown"};
constexpr std::array<std::string_view, 16> kCommentWords = {
    "works",   "fine", "slow", "intro",  "menus", "audio", "crackles", "textures",
    "flicker", "in",   "the",  "second", "level", "hangs", "after",    "boss"};

class Generator
{
public:
    explicit Generator(std::uint32_t seed) : m_random(seed) {}

    std::size_t Below(std::size_t bound) { return m_random() % bound; }

    template <typename T, std::size_t N> std::string_view Pick(const std::array<T, N>& words)
    {
        return words[Below(N)];
    }

    // "Big Race 64 (U) [!]", "super_kart_3 (E)", "HYPER GOLF 12 (J)", "Étoile Golf 7 (E)":
    // the serial number keeps every section distinct even after spaces and underscores are
    // dropped. `firstWord` is set to the index of the name's first word.
    std::string RomName(std::size_t serial, std::size_t& firstWord)
    {
        std::string name;
        firstWord = Below(kFirstWords.size());
        name += kFirstWords[firstWord];
        name += Separator();
        name += Pick(kSecondWords);
        name += Separator();
        name += std::to_string(serial);
        name += ' ';
        name += Pick(kTags);
        switch (Below(4))
        {
        case 0:
            for (char& c : name)
            {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            break;
        case 1:
            for (char& c : name)
            {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            break;
        default:
            break;
        }
        if (firstWord == kAccentedWord)
        {
            const bool lower = name[0] == 'e';
            const bool utf8 = serial % 2 == 0;
            name.replace(0, 1,
                         utf8 ? (lower ? "\xC3\xA9" : "\xC3\x89") : (lower ? "\xE9" : "\xC9"));
        }
        return name;
    }

    // 10 to 120 characters of words.
    std::string Comment()
    {
        const std::size_t length = 10 + Below(111);
        std::string comment;
        while (comment.size() < length)
        {
            if (!comment.empty())
            {
                comment += ' ';
            }
            comment += Pick(kCommentWords);
        }
        comment.resize(length);
        return comment;
    }

    std::mt19937& Engine() { return m_random; }

private:
    char Separator() { return Below(2) == 0 ? ' ' : '_'; }

    std::mt19937 m_random;
};

} // namespace

ProgramFiles GenerateProgramFiles(std::size_t rows, std::uint32_t seed)
{
    Generator generate(seed);
    ProgramFiles files;
    files.rows = rows;

    std::vector<std::string> names;
    names.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i)
    {
        std::size_t firstWord = 0;
        names.push_back(generate.RomName(i + 1, firstWord));
        files.list += names.back();
        files.list += "\r\n";
        // No other part of a name holds either keyword.
        files.keywordMatches += firstWord == kLuckyWord ? 1 : 0;
        files.nonAsciiKeywordMatches += firstWord == kAccentedWord ? 1 : 0;
    }

    std::vector<std::size_t> order(rows);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::shuffle(order.begin(), order.end(), generate.Engine());
    for (const std::size_t i : order)
    {
        if (generate.Below(100) < 3)
        {
            continue; // this ROM has no section
        }
        ++files.sections;
        files.info += '[';
        files.info += InfoSectionFor(names[i]);
        files.info += "]\r\nMICROCODE=";
        files.info += generate.Pick(kMicroCodes);
        files.info += "\r\npl=";
        files.info += std::to_string(generate.Below(6));
        files.info += "\r\nRS=";
        files.info += std::to_string(10 + 5 * generate.Below(19));
        files.info += "%\r\nCOMMENT=";
        files.info += generate.Comment();
        files.info += "\r\n\r\n";
    }

    files.settings = "[SETTINGS]\r\nfirstime=0\r\nclversion=1.1.0.54\r\n";
    return files;
}

void WriteProgramDirectory(const ProgramFiles& files, const std::filesystem::path& dir,
                           FileNameCase names)
{
    const std::array<std::pair<std::string_view, std::string_view>, 3> all = {{
        {kListFileName, files.list},
        {kInfoFileName, files.info},
        {kSettingsFileName, files.settings},
    }};
    for (const auto& [name, bytes] : all)
    {
        std::string onDisk(name);
        if (names == FileNameCase::Upper)
        {
            std::transform(onDisk.begin(), onDisk.end(), onDisk.begin(), AsciiUpper);
        }
        const std::filesystem::path file = dir / onDisk;
        testing::WriteFile(file, bytes);
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) -
                                                   std::chrono::hours(1));
    }
}

} // namespace vantorcl::bench
