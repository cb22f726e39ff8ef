#include "display_text.h"

#include <QStringDecoder>
#include <array>

namespace vantorcl
{
namespace
{

// Windows-1252 at 0x80..0x9F; the five holes decode to the C1 control of the same code, as
// the platform's own conversion does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 character of one byte.
char16_t FromWindows1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
    {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

// The Windows-1252 byte of a character, or -1 when it has none.
int ToWindows1252(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
    {
        return ch;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
    {
        if (kHighControls[i] == ch)
        {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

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
        text.append(QChar(FromWindows1252(static_cast<unsigned char>(c))));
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
        const int byte = ToWindows1252(ch.unicode());
        if (byte < 0)
        {
            return text.toStdString();
        }
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

} // namespace vantorcl
