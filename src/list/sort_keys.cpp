#include "list/sort_keys.h"

#include <utility>

#include "data/case_folding.h"
#include "data/text_decoding.h"

namespace vantorcl
{

SortKeys::SortKeys(std::vector<std::string_view> texts) : m_keys(std::move(texts))
{
    // Where each folded key starts in m_folded, by text; the views are taken once it has
    // grown to its end.
    std::vector<std::pair<std::size_t, std::size_t>> folded;
    std::u32string text;
    for (std::size_t i = 0; i < m_keys.size(); ++i)
    {
        if (IsAscii(m_keys[i]))
        {
            continue; // a to z are folded by the comparison
        }
        folded.emplace_back(i, m_folded.size());
        DecodeText(m_keys[i], text);
        SimpleCaseFold(text);
        AppendUtf8(text, m_folded);
    }
    for (std::size_t k = 0; k < folded.size(); ++k)
    {
        const auto [row, at] = folded[k];
        const std::size_t end = k + 1 < folded.size() ? folded[k + 1].second : m_folded.size();
        m_keys[row] = std::string_view(m_folded).substr(at, end - at);
    }
}

} // namespace vantorcl
