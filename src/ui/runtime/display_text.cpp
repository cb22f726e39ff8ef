#include "ui/runtime/display_text.h"

#include <QStringDecoder>

#include "data/windows_1252.h"

namespace vantorcl
{
namespace
{

bool IsAscii(std::string_view bytes)
{
    for (const char c : bytes)
    {
        if (static_cast<unsigned char>(c) >= 0x80)
        {
            return false;
        }
    }
    return true;
}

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

QString Decode(std::string_view bytes)
{
    if (IsAscii(bytes))
    {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
    {
        return text;
    }
    text.clear();
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes)
    {
        text.append(QChar(static_cast<char16_t>(FromWindows1252(static_cast<unsigned char>(c)))));
    }
    return text;
}

} // namespace

QString DisplayText(std::string_view bytes)
{
    const std::string_view shown = DisplayedPart(bytes);
    QString text = Decode(shown);
    if (shown.size() < bytes.size())
    {
        text.append(QChar(0x2026));
    }
    return text;
}

std::string DataBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text)
    {
        const std::optional<char> byte = ToWindows1252(ch.unicode());
        if (!byte)
        {
            return text.toStdString();
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

} // namespace vantorcl
