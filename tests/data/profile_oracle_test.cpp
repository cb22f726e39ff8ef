// The fast reader against the naive one (naive_profile_reader.h), which reads the same rules
// from scratch on every call: over a table of tricky files, asked for every name that occurs
// in them and variants of it, and over generated files.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/profile_reader.h"
#include "tests/data/naive_profile_reader.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16le_file.h"

namespace vantorcl
{
namespace
{

using namespace std::string_literals;

using testing::Utf16LeFromLatin1;

// Every CR and LF ends a piece.
std::vector<std::string> Pieces(const std::string& text)
{
    std::vector<std::string> pieces(1);
    for (const char c : text)
    {
        if (c == '\r' || c == '\n')
        {
            pieces.emplace_back();
        }
        else
        {
            pieces.back() += c;
        }
    }
    return pieces;
}

// Names worth asking for in `text`: whatever stands between brackets and before an equals
// sign, cut in several places, in other letter cases and with blanks around; and some that
// are in no file.
std::vector<std::string> NamesIn(const std::string& text)
{
    std::set<std::string> names = {"s", "k", "a", "x", "", " ", "\t", ";", "#", "\"k\""};
    for (const std::string& line : Pieces(text))
    {
        const std::size_t open = line.find('[');
        const std::size_t firstClose = line.find(']');
        const std::size_t lastClose = line.rfind(']');
        const std::size_t equals = line.find('=');
        if (open != std::string::npos)
        {
            names.insert(line.substr(open + 1));
            if (firstClose != std::string::npos && firstClose > open)
            {
                names.insert(line.substr(open + 1, firstClose - open - 1));
            }
            if (lastClose != std::string::npos && lastClose > open)
            {
                names.insert(line.substr(open + 1, lastClose - open - 1));
            }
        }
        if (equals != std::string::npos)
        {
            names.insert(line.substr(0, equals));
        }
        else
        {
            names.insert(line);
        }
    }
    std::vector<std::string> all;
    for (const std::string& name : names)
    {
        all.push_back(name);
        std::string flipped = name;
        for (char& c : flipped)
        {
            if (c >= 'a' && c <= 'z')
            {
                c = static_cast<char>(c - 'a' + 'A');
            }
            else if (c >= 'A' && c <= 'Z')
            {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        all.push_back(flipped);
        all.push_back(" \t" + name + "\v ");
    }
    // Every pair is asked for: a file of many names gets an even sample of them.
    constexpr std::size_t kMostNames = 80;
    if (all.size() > kMostNames)
    {
        std::vector<std::string> sample;
        for (std::size_t i = 0; i < kMostNames; ++i)
        {
            sample.push_back(all[i * all.size() / kMostNames]);
        }
        all = sample;
    }
    return all;
}

// Keys whose record does not fit the short form and those just short of it: a key of 16 KiB
// less one byte or more, a gap of 256 bytes or more between a key and its value; in a section
// that is scanned and, after `keys` keys, in one found through its table.
std::string LongRecords(int keys)
{
    std::string text = "[s]\n";
    for (int i = 0; i < keys; ++i)
    {
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    }
    text += "g" + std::string(254, ' ') + "=gap 255\n";
    text += "h" + std::string(255, ' ') + "=gap 256\n";
    text += "q=" + std::string(300, ' ') + "\"quoted after a long gap\"\n";
    text += std::string(16'382, 'a') + "=short key\n";
    text += std::string(16'383, 'b') + "=long key\n";
    text += std::string(16'383, 'B') + "=long key repeated\n";
    text += "[t]\nk0=after\n";
    return text;
}

// Many sections and values, so that the tables grow many times over, then a section of many
// keys whose values are numbered far beyond its table's slots, then sections again.
std::string ManyValuesBeforeALargeSection()
{
    std::string text;
    for (int i = 0; i < 600; ++i)
    {
        text += "[n" + std::to_string(i) + "]\na=" + std::to_string(i) + "\nb=\nc=c\nd=\"d\"\n";
    }
    text += "[big]\n";
    for (int i = 0; i < 50; ++i)
    {
        text += (i % 2 ? "k" : "K") + std::to_string(i % 40) + "=big" + std::to_string(i) + "\n";
    }
    text += "[N1]\na=repeated section\n[last]\na=last\n";
    return text;
}

// Sections of many keys, repeated in other cases, with other sections between.
std::string LargeSections()
{
    std::string text;
    for (const char* section : {"[s]", "[t]", "[S]"})
    {
        text += section;
        text += "\n";
        for (int i = 0; i < 60; ++i)
        {
            text += (i % 3 ? "k" : "K") + std::to_string(i % 45) + "=" + section +
                    std::to_string(i) + "\n";
        }
    }
    return text;
}

const std::vector<std::string>& TrickyFiles()
{
    static const std::vector<std::string> files = {
        LargeSections(),
        LongRecords(0),
        LongRecords(20),
        ManyValuesBeforeALargeSection(),
        "",
        "\n\r\n\r",
        "[s]\nk=v",
        "[s]\r\n k = v \r\n[s]\r\nk=w\r\nj=x\r\n",
        "k=before\n[s]\nk=after\n",
        "[BigRace64(U)[!]]\nMICROCODE=PLYEX\npl=3\n[BigRace64(U)[!]] junk\npl=4\n",
        "[a]b]c\nk=1\n[a]b]\nk=2\n[a]b\nk=3\n[\nk=4\n[]\nk=5\n[ ]\nk=6\n",
        "[s]\n;k=1\n k ; x = 2\n#k=3\nk\n=4\nk=\"5\"\n",
        "[s]\nq1=\"a\"\nq2='b'\nq3=\"c'\nq4=\"\nq5=''\nq6=\" d \"\nq7=\"e\nq8=f\"\n",
        "[S]\nK=upper\n[s]\nk=lower\n",
        "[\xC9]\nk=1\n[\xE9]\nk=2\n",
        "\xEF\xBB\xBF[s]\nk=bom\n",
        "\xEF\xBB\xBF\xEF\xBB\xBF[s]\nk=two marks\n",
        "[s]\nk=" + std::string(798, 'a') + "\"\n",
        "[s]\nk=\"" + std::string(1'000, 'b') + "\"\n",
        "[s]\nk=" + std::string(799, ' ') + "x\n",
        "[s]\n\t\v k\v\t=\v\t v \t\v\n",
        "[s]\fk=v\n",
        "[a\0b]\nk\0=v\0\n"s,
        "\xFF\xFE",
        "\xFF\xFE["s,
        Utf16LeFromLatin1("[s]\nk=caf\xE9\n"),
        "\xFF\xFE[\0s\0]\0\n\0k\0=\0\xAC\x20\x00\xD8\x3D\xD8\x00\xDE!\0"s,
        "\xFE\xFF\0[\0s\0]"s,
        "[s]\rk=1\r\rk=2\r[t]\n\rj=3",
    };
    return files;
}

TEST(ProfileOracle, TrickyFilesReadAsTheNaiveReaderReadsThem)
{
    const testing::TempDir dir;
    int file = 0;
    for (const std::string& bytes : TrickyFiles())
    {
        SCOPED_TRACE("tricky file " + std::to_string(file));
        const auto path = dir.Write("tricky" + std::to_string(file++) + ".ini", bytes);
        std::string text = bytes;
        if (text.rfind("\xFF\xFE", 0) == 0)
        {
            std::string ascii; // the names in a UTF-16 file: every other byte is enough
            for (std::size_t i = 2; i < text.size(); i += 2)
            {
                ascii += text[i];
            }
            text = ascii;
        }
        const std::vector<std::string> names = NamesIn(text);
        for (const std::string& section : names)
        {
            for (const std::string& key : names)
            {
                EXPECT_EQ(ReadProfileValue(section, key, path),
                          testing::NaiveReadProfileValue(section, key, path))
                    << "section [" << section << "] key [" << key << "]";
            }
        }
    }
}

// Files put together from the pieces the rules care about, rewritten again and again at one
// path (so most rewrites keep the size or fall within one timestamp tick of the last), each
// asked for names from the same pieces.
TEST(ProfileOracle, GeneratedFilesReadAsTheNaiveReaderReadsThem)
{
    const std::vector<std::string> pieces = {
        "[",
        "]",
        "[s]",
        "[S]",
        "[ s ]",
        "[t]",
        "[s] x",
        "[a]b]",
        "[BigRace64(U)[!]]",
        "=",
        "k",
        "K",
        " k ",
        "j",
        "v",
        "\"",
        "'",
        ";",
        "#",
        " ",
        "\t",
        "\v",
        "\f",
        "\r",
        "\n",
        "\r\n",
        "\n",
        "\n",
        "\0"s,
        "\xE9",
        "\xC9",
        "\x80",
        "k=v",
        "j=\"w\"",
        "k='x '",
        "k=",
        "\nk=",
        "\n[s]\n",
        "\n[t]\n",
        std::string(400, 'z'),
    };
    const std::vector<std::string> names = {
        "s",    "S",    " s ",  "t", "a", "a]b", "BigRace64(U)[!]", "s] x", "k", "K",    "j", "\tk",
        "\xE9", "\xC9", "\x80", "?", "#", ";k",  "\"k\"",           "",     "z", "s\0"s,
    };
    const testing::TempDir dir;
    const auto path = dir.Path() / "rominfo.dat";
    std::mt19937 random(7);
    for (int round = 0; round < 3'000; ++round)
    {
        std::string bytes;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i)
        {
            bytes += pieces[random() % pieces.size()];
        }
        switch (random() % 8)
        {
        case 0:
            bytes = "\xEF\xBB\xBF" + bytes;
            break;
        case 1:
            bytes = Utf16LeFromLatin1(bytes);
            break;
        case 2:
            bytes = Utf16LeFromLatin1(bytes);
            bytes.insert(2 + 2 * (random() % (bytes.size() / 2)), "\x00\xD8"s); // lone
            break;
        default:
            break;
        }
        dir.Write("rominfo.dat", bytes);
        for (int ask = 0; ask < 8; ++ask)
        {
            const std::string& section = names[random() % names.size()];
            const std::string& key = names[random() % names.size()];
            const std::string got = ReadProfileValue(section, key, path);
            EXPECT_EQ(got, testing::NaiveReadProfileValue(section, key, path))
                << "round " << round << " section [" << section << "] key [" << key << "]";
        }
    }
}

} // namespace
} // namespace vantorcl
