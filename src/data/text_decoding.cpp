#include "data/text_decoding.h"

#include <cstddef>

#include "data/windows_1252.h"

namespace vantorcl
{
namespace
{

constexpr char32_t kByteOrderMark = 0xFEFF;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `i` of `bytes`, with its code point in
// `codePoint`; 0 where the bytes there break the rules: an overlong form, a surrogate,
// something above U+10FFFF, a sequence cut short.
std::size_t SequenceAt(std::string_view bytes, std::size_t i, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    // The range the second byte must fall in; it excludes the overlong forms (E0, F0), the
    // surrogates (ED) and what lies above U+10FFFF (F4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        codePoint = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        codePoint = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        codePoint = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        return 0; // a continuation byte first, C0, C1 or F5 to FF
    }
    if (bytes.size() - i < length)
    {
        return 0;
    }
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < low || second > high)
    {
        return 0;
    }
    codePoint = (codePoint << 6) | (second & 0x3F);
    for (std::size_t k = 2; k < length; ++k)
    {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if (!IsContinuation(next))
        {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return length;
}

// Gives the code points of `bytes` to `take` while they are well-formed UTF-8. Returns false
// at the first byte that breaks the rules (SequenceAt).
template <class Take> bool ReadUtf8(std::string_view bytes, Take take)
{
    for (std::size_t i = 0; i < bytes.size();)
    {
        char32_t codePoint = 0;
        const std::size_t length = SequenceAt(bytes, i, codePoint);
        if (length == 0)
        {
            return false;
        }
        take(codePoint);
        i += length;
    }
    return true;
}

} // namespace

bool IsUtf8(std::string_view bytes)
{
    return ReadUtf8(bytes, [](char32_t) {});
}

std::u32string DecodeText(std::string_view bytes)
{
    std::u32string text;
    DecodeText(bytes, text);
    return text;
}

void DecodeText(std::string_view bytes, std::u32string& text)
{
    text.clear();
    text.reserve(bytes.size());
    if (ReadUtf8(bytes, [&text](char32_t c) { text.push_back(c); }))
    {
        // A mark that says the file is UTF-8 is not part of the name.
        if (!text.empty() && text.front() == kByteOrderMark)
        {
            text.erase(0, 1);
        }
        return;
    }
    text.clear();
    for (const char c : bytes)
    {
        text.push_back(FromWindows1252(static_cast<unsigned char>(c)));
    }
}

void AppendUtf8(std::u32string_view text, std::string& bytes)
{
    for (const char32_t c : text)
    {
        if (c < 0x80)
        {
            bytes.push_back(static_cast<char>(c));
        }
        else if (c < 0x800)
        {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

} // namespace vantorcl
