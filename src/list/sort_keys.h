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
// So a text's key is its folded text in UTF-8, whose bytes are in the order of its code
// points, compared byte by byte with a to z taken as A to Z. An ASCII text is its own key, so
// it costs nothing; only the others are decoded and folded, here.
class SortKeys final
{
public:
    // The keys of `texts`, which must outlive them.
    explicit SortKeys(std::vector<std::string_view> texts);

    // The keys view their own storage, which a copy or a move would leave behind.
    SortKeys(const SortKeys&) = delete;
    SortKeys& operator=(const SortKeys&) = delete;

    // Negative, zero or positive as text `a` comes before, with or after text `b`.
    int Compare(std::size_t a, std::size_t b) const
    {
        const std::string_view x = m_keys[a];
        const std::string_view y = m_keys[b];
        const std::size_t common = std::min(x.size(), y.size());
        for (std::size_t i = 0; i < common; ++i)
        {
            const auto p = static_cast<unsigned char>(AsciiUpper(x[i]));
            const auto q = static_cast<unsigned char>(AsciiUpper(y[i]));
            if (p != q)
            {
                return p < q ? -1 : 1;
            }
        }
        if (x.size() == y.size())
        {
            return 0;
        }
        return x.size() < y.size() ? -1 : 1;
    }

private:
    std::vector<std::string_view> m_keys; // a text itself, or its folded text in m_folded
    std::string m_folded;                 // the keys of the texts that are not ASCII
};

} // namespace vantorcl
