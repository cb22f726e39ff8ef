#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/ascii_case.h"

namespace vantorcl
{

// The texts of one column made ready for the sort's comparisons, once per sort.
//
// The order: each text is read as the list shows it (DecodeText: UTF-8 when its bytes are
// valid UTF-8, else Windows-1252) and compared code point by code point after the simple
// case folding the search uses, so letter case counts in no script and one name saved in
// UTF-8 and in Windows-1252 is one text. The folded a to z compare as A to Z, which keeps the
// order lists of ASCII names always had: the bytes between Z and a ("[\]^_`") after every
// letter. Every code point beyond ASCII comes after ASCII, by its number; a text that is the
// start of another comes first.
//
// An ASCII text is compared as its bytes, without decoding; only the others are decoded and
// folded, once, here.
class SortKeys final
{
public:
    explicit SortKeys(std::size_t expected);

    // The key of the next text; `text` must outlive the keys.
    void Add(std::string_view text);

    // Negative, zero or positive as the text added `a`-th comes before, with or after the
    // `b`-th.
    int Compare(std::size_t a, std::size_t b) const
    {
        const Key& x = m_keys[a];
        const Key& y = m_keys[b];
        // Most names are ASCII: their pairs are compared here, inline in the sort's loop.
        if (x.foldedAt == kAscii && y.foldedAt == kAscii)
        {
            return CompareAscii(x.ascii, y.ascii);
        }
        return CompareFolded(x, y);
    }

private:
    static constexpr std::size_t kAscii = static_cast<std::size_t>(-1);

    struct Key
    {
        std::string_view ascii; // the text's bytes, when they are all ASCII
        std::size_t foldedAt;   // else where its folded code points start in m_folded
        std::size_t foldedSize;
    };

    // Compares two texts of `xSize` and `ySize` units, unit i of each given by `x(i)` and
    // `y(i)`; a text that is the start of the other comes first.
    template <class X, class Y>
    static int CompareUnits(X x, std::size_t xSize, Y y, std::size_t ySize)
    {
        const std::size_t common = std::min(xSize, ySize);
        for (std::size_t i = 0; i < common; ++i)
        {
            const char32_t p = x(i);
            const char32_t q = y(i);
            if (p != q)
            {
                return p < q ? -1 : 1;
            }
        }
        if (xSize == ySize)
        {
            return 0;
        }
        return xSize < ySize ? -1 : 1;
    }

    // The units of an ASCII text: its bytes, a to z as A to Z.
    static auto AsciiUnits(std::string_view bytes)
    {
        return [bytes](std::size_t i) -> char32_t
        { return static_cast<unsigned char>(AsciiUpper(bytes[i])); };
    }

    static int CompareAscii(std::string_view x, std::string_view y)
    {
        return CompareUnits(AsciiUnits(x), x.size(), AsciiUnits(y), y.size());
    }

    // Any pair of which at least one text is not ASCII.
    int CompareFolded(const Key& x, const Key& y) const;

    std::vector<Key> m_keys;
    std::u32string m_folded;  // the folded texts that are not ASCII, one after the other
    std::u32string m_decoded; // storage reused for each decoding
};

} // namespace vantorcl
