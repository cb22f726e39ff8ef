#include "ui/runtime/display_text.h"

#include <string>

#include "data/text_decoding.h"

namespace vantorcl
{
namespace
{

// The first kMaxDisplayedBytes of `bytes`, stepping back over a UTF-8 character that the
// cut would split, so that a valid UTF-8 name stays valid.
std::string_view DisplayedPart(std::string_view bytes)
{
    if (bytes.size() <= kMaxDisplayedBytes)
    {
        return bytes;
    }
    std::size_t cut = kMaxDisplayedBytes;
    for (int back = 0; back < 3 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80; ++back)
    {
        --cut;
    }
    return bytes.substr(0, cut);
}

} // namespace

QString DisplayText(std::string_view bytes)
{
    const std::string_view shown = DisplayedPart(bytes);
    QString text = FromCodePoints(DecodeText(shown));
    if (shown.size() < bytes.size())
    {
        text.append(QChar(0x2026));
    }
    return text;
}

QString FromCodePoints(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace vantorcl
