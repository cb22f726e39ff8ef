#include "data/profile_parser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "data/ascii_case.h"
#include "data/profile_reader.h"
#include "data/windows_1252.h"

namespace vantorcl::profile
{

namespace
{

// FNV-1a over the folded bytes from `seed`, then a full avalanche (MurmurHash3's finaliser),
// so that the low bits the slots use depend on every byte.
std::uint32_t FoldedHash(std::string_view text, std::uint64_t seed)
{
    std::uint64_t hash = seed ^ 0xCBF2'9CE4'8422'2325u;
    for (const char c : text)
    {
        hash ^= static_cast<unsigned char>(AsciiUpper(c));
        hash *= 0x0000'0100'0000'01B3u;
    }
    hash ^= text.size();
    hash ^= hash >> 33;
    hash *= 0xFF51'AFD7'ED55'8CCDu;
    hash ^= hash >> 33;
    hash *= 0xC4CE'B9FE'1A85'EC53u;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

constexpr std::uint64_t kSectionSeed = 0x5EC7'104E'0000'0000u;

std::uint32_t SectionHash(std::string_view name)
{
    return FoldedHash(name, kSectionSeed);
}

std::uint32_t ValueHash(std::uint32_t section, std::string_view key)
{
    return FoldedHash(key, (std::uint64_t{section} + 1) * 0x9E37'79B9'7F4A'7C15u);
}

// The UTF-16 little-endian byte-order mark, as bytes.
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// Where `c` next occurs in `text` at or after `from`, or text.size().
std::size_t NextOf(const std::string& text, std::size_t from, char c)
{
    const std::size_t found = text.find(c, from);
    return found == std::string::npos ? text.size() : found;
}

} // namespace

std::string_view TrimBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsProfileBlank(text[begin]))
    {
        ++begin;
    }
    while (end > begin && IsProfileBlank(text[end - 1]))
    {
        --end;
    }
    return text.substr(begin, end - begin);
}

Encoding DetectEncoding(std::string_view raw)
{
    if (raw.starts_with(kUtf8Mark))
    {
        return Encoding::kUtf8Bom;
    }
    if (raw.starts_with(kUtf16LeMark))
    {
        return Encoding::kUtf16Le;
    }
    return Encoding::kBytes;
}

namespace
{

// The Windows-1252 text of the `count` code units at `units` into `text`, which may be
// `units` itself: each unit's character is written where no unit still to be read lies.
// Returns the characters written.
std::size_t ConvertUtf16Le(const char* units, std::size_t count, char* text)
{
    const auto unitAt = [&](std::size_t i)
    {
        return static_cast<char16_t>(static_cast<unsigned char>(units[2 * i]) |
                                     static_cast<unsigned char>(units[2 * i + 1]) << 8);
    };
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const char16_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            // A pair is one character beyond the basic plane: one '?'. A lone high
            // surrogate is one '?' too, and what follows it is read on its own.
            if (i + 1 < count && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF)
            {
                ++i;
            }
            text[written++] = '?';
        }
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
        {
            text[written++] = '?';
        }
        else
        {
            text[written++] = ToWindows1252(unit).value_or('?');
        }
    }
    return written;
}

} // namespace

std::string Utf16LeToWindows1252(std::string_view units)
{
    std::string text(units.size() / 2, '\0');
    text.resize(ConvertUtf16Le(units.data(), units.size() / 2, text.data()));
    return text;
}

void ProfileIndex::Slots::KeepNumbersBelow(std::uint64_t records)
{
    // A number plus one is at most `records`.
    m_numberBits = static_cast<unsigned>(std::bit_width(std::max<std::uint64_t>(records, 1)));
}

template <class HashOf> void ProfileIndex::Slots::Grow(HashOf hashOf)
{
    const std::size_t size = m_slots.empty() ? 16 : m_slots.size() * 2;
    std::vector<std::uint32_t> slots(size, 0);
    // The records are hashed again in the order of their numbers, which is that of their
    // places in the text: in the order of the slots each would be a miss of the cache.
    std::vector<std::uint64_t> kept;
    for (const std::uint32_t slot : m_slots)
    {
        if (slot != 0)
        {
            const std::uint32_t number = NumberIn(slot);
            if (number / 64 >= kept.size())
            {
                kept.resize(number / 64 + 1, 0);
            }
            kept[number / 64] |= std::uint64_t{1} << (number % 64);
        }
    }
    const std::size_t mask = size - 1;
    for (std::size_t word = 0; word < kept.size(); ++word)
    {
        for (std::uint64_t bits = kept[word]; bits != 0; bits &= bits - 1)
        {
            const auto number = static_cast<std::uint32_t>(
                word * 64 + static_cast<unsigned>(std::countr_zero(bits)));
            const std::uint32_t hash = hashOf(number);
            std::size_t i = hash & mask;
            while (slots[i] != 0)
            {
                i = (i + 1) & mask;
            }
            slots[i] = SlotOf(hash, number);
        }
    }
    m_slots.swap(slots);
}

template <class Same> std::uint32_t ProfileIndex::Slots::Find(std::uint32_t hash, Same same) const
{
    if (m_slots.empty())
    {
        return kNone;
    }
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t tag = Tag(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask)
    {
        const std::uint32_t slot = m_slots[i];
        if (slot == 0)
        {
            return kNone;
        }
        if (std::uint64_t{slot} >> m_numberBits == tag && same(NumberIn(slot)))
        {
            return NumberIn(slot);
        }
    }
}

template <class Same, class HashOf>
std::uint32_t ProfileIndex::Slots::Insert(std::uint32_t hash, std::uint32_t number, Same same,
                                          HashOf hashOf)
{
    if ((m_used + 1) * 2 > m_slots.size())
    {
        Grow(hashOf);
    }
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t tag = Tag(hash);
    std::size_t i = hash & mask;
    for (;; i = (i + 1) & mask)
    {
        const std::uint32_t slot = m_slots[i];
        if (slot == 0)
        {
            break;
        }
        if (std::uint64_t{slot} >> m_numberBits == tag && same(NumberIn(slot)))
        {
            return NumberIn(slot);
        }
    }
    m_slots[i] = SlotOf(hash, number);
    ++m_used;
    return number;
}

ProfileIndex::ProfileIndex(std::string text, std::size_t start, ProfileLineListener* listener)
    : m_text(std::move(text)), m_start(start)
{
    ReserveForLines();
    std::uint32_t section = Slots::kNone; // lines before the first heading: no section
    ForEachLine(
        [&](ProfileLine& line, Span name, Span value)
        {
            if (line.kind == ProfileLine::Kind::kHeading)
            {
                section = AddHeading(name, line);
            }
            else if (line.kind == ProfileLine::Kind::kKey)
            {
                AddKeyLine(name, value, section, line);
            }
            if (listener != nullptr)
            {
                listener->OnLine(line);
            }
        });
}

void ProfileIndex::TellLines(ProfileLineListener& listener) const
{
    // The records say what each line made when it was parsed: the first of a name is the one
    // whose name lies where this line's does.
    std::uint32_t section = Slots::kNone;
    ForEachLine(
        [&](ProfileLine& line, Span name, Span /*value*/)
        {
            if (line.kind == ProfileLine::Kind::kHeading)
            {
                section = Slots::kNone;
                if (name.length != 0)
                {
                    line.section = FindSection(line.name);
                    line.repeat = m_sections[line.section].name.offset != name.offset;
                    section = line.repeat ? Slots::kNone : line.section;
                }
            }
            else if (line.kind == ProfileLine::Kind::kKey && name.length != 0 &&
                     section != Slots::kNone)
            {
                line.section = section;
                line.valueNumber = FindValue(section, line.name);
                line.repeat = KeySpan(line.valueNumber).offset != name.offset;
            }
            listener.OnLine(line);
        });
}

template <class OnLine> void ProfileIndex::ForEachLine(OnLine onLine) const
{
    // Every CR and every LF ends a line. The next of each is remembered, so the text is
    // searched for each once in all, however its lines end. The empty line between the CR
    // and the LF of a CR LF would be read as nothing; it is stepped over, so that the lines
    // are numbered as an editor numbers them.
    const std::size_t size = m_text.size();
    std::size_t nextLf = NextOf(m_text, m_start, '\n');
    std::size_t nextCr = NextOf(m_text, m_start, '\r');
    ProfileLine line;
    std::uint32_t lineNumber = 0;
    for (std::size_t begin = m_start; begin < size;)
    {
        if (nextLf < begin)
        {
            nextLf = NextOf(m_text, begin, '\n');
        }
        if (nextCr < begin)
        {
            nextCr = NextOf(m_text, begin, '\r');
        }
        const std::size_t end = nextLf < nextCr ? nextLf : nextCr;
        line = ProfileLine{};
        line.number = ++lineNumber;
        Span name{};
        Span value{};
        ReadLine(begin, end, line, name, value);
        onLine(line, name, value);
        begin = end + (end + 1 < size && m_text[end] == '\r' && m_text[end + 1] == '\n' ? 2 : 1);
    }
}

void ProfileIndex::ReserveForLines()
{
    // Upper bounds from one pass over the bytes, so that the records are written where they
    // stay: grown by doubling they would take up to twice their size, and a copy to fit them
    // once more. A heading needs a '[' and a key line an '=', and each needs a line. Where a
    // text repeats its keys the bound lies far above what is kept; the part never written is
    // never touched. Where that much cannot be had at all, the records grow as they come.
    std::size_t lineEnds = 0;
    std::size_t brackets = 0;
    std::size_t equals = 0;
    for (std::size_t i = m_start; i < m_text.size(); ++i)
    {
        const char c = m_text[i];
        lineEnds += static_cast<std::size_t>(c == '\n') + static_cast<std::size_t>(c == '\r');
        brackets += static_cast<std::size_t>(c == '[');
        equals += static_cast<std::size_t>(c == '=');
    }
    const std::size_t lines = lineEnds + 1;
    m_sectionSlots.KeepNumbersBelow(std::min(lines, brackets));
    m_valueSlots.KeepNumbersBelow(std::min(lines, equals));
    try
    {
        m_sections.reserve(std::min(lines, brackets));
        m_values.reserve(std::min(lines, equals));
    }
    catch (const std::bad_alloc&)
    {
        // the records grow as they come
    }
}

ProfileIndex::Span ProfileIndex::Trimmed(std::size_t from, std::size_t to) const
{
    const std::string_view inner = TrimBlanks({m_text.data() + from, to - from});
    return Span{static_cast<std::uint32_t>(inner.data() - m_text.data()),
                static_cast<std::uint32_t>(inner.size())};
}

void ProfileIndex::ReadLine(std::size_t begin, std::size_t end, ProfileLine& line, Span& name,
                            Span& value) const
{
    const char* const text = m_text.data();
    line.text = std::string_view(text + begin, end - begin);
    const Span inner = Trimmed(begin, end);
    if (inner.length == 0)
    {
        return; // a blank line
    }
    begin = inner.offset;
    end = begin + inner.length;
    if (text[begin] == '[')
    {
        line.kind = ProfileLine::Kind::kHeading;
        name = HeadingName(begin, end);
        line.name = View(name);
        return;
    }
    if (text[begin] == ';')
    {
        line.kind = ProfileLine::Kind::kComment;
        return;
    }
    const void* equals = std::memchr(text + begin, '=', end - begin);
    if (equals == nullptr)
    {
        line.kind = ProfileLine::Kind::kOther; // neither heading nor key line
        return;
    }
    line.kind = ProfileLine::Kind::kKey;
    const auto equalsAt = static_cast<std::size_t>(static_cast<const char*>(equals) - text);
    name = Trimmed(begin, equalsAt);
    value = Trimmed(equalsAt + 1, end);
    if (value.length >= 2)
    {
        const char first = text[value.offset];
        if ((first == '"' || first == '\'') && text[value.offset + value.length - 1] == first)
        {
            value.offset += 1;
            value.length -= 2;
        }
    }
    line.name = View(name);
    line.value = View(value);
}

ProfileIndex::Span ProfileIndex::HeadingName(std::size_t begin, std::size_t end) const
{
    // Its name runs to the line's last ']' when the line ends with one (ROM names carry tags
    // such as "[!]"), else to the first ']' or the line's end.
    const char* const text = m_text.data();
    std::size_t nameEnd = end;
    if (end - begin >= 2 && text[end - 1] == ']')
    {
        nameEnd = end - 1;
    }
    else if (const void* bracket = std::memchr(text + begin + 1, ']', end - begin - 1))
    {
        nameEnd = static_cast<std::size_t>(static_cast<const char*>(bracket) - text);
    }
    return Trimmed(begin + 1, nameEnd);
}

std::uint32_t ProfileIndex::AddHeading(Span name, ProfileLine& line)
{
    if (name.length == 0)
    {
        return Slots::kNone; // no caller asks for the empty name
    }
    const auto number = static_cast<std::uint32_t>(m_sections.size());
    m_sections.push_back(Section{name, static_cast<std::uint32_t>(m_values.size())});
    const std::string_view nameText = View(name);
    const std::uint32_t kept = m_sectionSlots.Insert(
        SectionHash(nameText), number,
        [&](std::uint32_t other)
        { return EqualIgnoringAsciiCase(View(m_sections[other].name), nameText); },
        [&](std::uint32_t other) { return SectionHash(View(m_sections[other].name)); });
    line.section = kept;
    if (kept == number)
    {
        return number;
    }
    m_sections.pop_back(); // a repeat: only the first section of a name is read
    line.repeat = true;
    return Slots::kNone;
}

void ProfileIndex::AddKeyLine(Span key, Span value, std::uint32_t section, ProfileLine& line)
{
    if (key.length == 0 || section == Slots::kNone)
    {
        return; // a line outside any section that can be asked for, or one without a key
    }
    if (value.length > kMaxProfileValueLength)
    {
        value.length = kMaxProfileValueLength;
    }
    const auto next = static_cast<std::uint32_t>(m_values.size());
    line.section = section;
    line.valueNumber = AddValue(section, key, value);
    line.repeat = line.valueNumber != next;
}

std::uint32_t ProfileIndex::ValueEnd(std::uint32_t number) const
{
    return number + 1 < m_sections.size() ? m_sections[number + 1].firstValue
                                          : static_cast<std::uint32_t>(m_values.size());
}

void ProfileIndex::PushValue(Span key, Span value)
{
    static_assert(kMaxProfileValueLength < (1u << kValueLengthBits));
    const std::uint32_t gap = value.offset - (key.offset + key.length);
    constexpr unsigned kKeyBits = 32 - kGapBits - kValueLengthBits;
    // The key's largest length is kept for the mark of a long record.
    if (key.length >= (1u << kKeyBits) - 1 || gap >= (1u << kGapBits))
    {
        m_longValues.push_back(LongValue{key, value});
        m_values.push_back(Value{static_cast<std::uint32_t>(m_longValues.size() - 1), kLong});
        return;
    }
    m_values.push_back(Value{key.offset, key.length << (kGapBits + kValueLengthBits) |
                                             gap << kValueLengthBits | value.length});
}

ProfileIndex::Span ProfileIndex::KeySpan(std::uint32_t number) const
{
    const Value& record = m_values[number];
    if (record.lengths == kLong)
    {
        return m_longValues[record.keyOffset].key;
    }
    return Span{record.keyOffset, record.lengths >> (kGapBits + kValueLengthBits)};
}

ProfileIndex::Span ProfileIndex::ValueSpan(std::uint32_t number) const
{
    const Value& record = m_values[number];
    if (record.lengths == kLong)
    {
        return m_longValues[record.keyOffset].value;
    }
    const std::uint32_t keyEnd =
        record.keyOffset + (record.lengths >> (kGapBits + kValueLengthBits));
    const std::uint32_t gap = record.lengths >> kValueLengthBits & ((1u << kGapBits) - 1);
    return Span{keyEnd + gap, record.lengths & ((1u << kValueLengthBits) - 1)};
}

std::uint32_t ProfileIndex::ValueHashOf(std::uint32_t number) const
{
    // Its section is the last whose values begin at or before it: an empty section before it
    // begins where it does too, but comes first.
    const auto after = std::upper_bound(m_sections.begin(), m_sections.end(), number,
                                        [](std::uint32_t value, const Section& section)
                                        { return value < section.firstValue; });
    const auto section = static_cast<std::uint32_t>(after - m_sections.begin() - 1);
    return ValueHash(section, View(KeySpan(number)));
}

std::uint32_t ProfileIndex::FindValue(std::uint32_t number, std::string_view key) const
{
    const std::uint32_t first = m_sections[number].firstValue;
    const std::uint32_t end = ValueEnd(number);
    if (end - first < kScannedValues)
    {
        for (std::uint32_t i = first; i < end; ++i)
        {
            if (const Span kept = KeySpan(i);
                kept.length == key.size() && EqualIgnoringAsciiCase(View(kept), key))
            {
                return i;
            }
        }
        return Slots::kNone;
    }
    return m_valueSlots.Find(ValueHash(number, key),
                             [&](std::uint32_t i)
                             {
                                 if (i < first || i >= end)
                                 {
                                     return false;
                                 }
                                 const Span kept = KeySpan(i);
                                 return kept.length == key.size() &&
                                        EqualIgnoringAsciiCase(View(kept), key);
                             });
}

std::uint32_t ProfileIndex::AddValue(std::uint32_t number, Span key, Span value)
{
    // The section's values are the last ones: its lines come together, and nothing is
    // added to a section once the next heading has come.
    const std::uint32_t first = m_sections[number].firstValue;
    const std::string_view keyText = View(key);
    const auto next = static_cast<std::uint32_t>(m_values.size());
    if (next - first < kScannedValues)
    {
        if (const std::uint32_t kept = FindValue(number, keyText); kept != Slots::kNone)
        {
            return kept; // the first key of a name wins
        }
        PushValue(key, value);
        if (next + 1 - first == kScannedValues)
        {
            // Grown past scanning: its values are found through the table from now on.
            for (std::uint32_t i = first; i <= next; ++i)
            {
                m_valueSlots.Insert(
                    ValueHash(number, View(KeySpan(i))), i, [](std::uint32_t) { return false; },
                    [&](std::uint32_t other) { return ValueHashOf(other); });
            }
        }
        return next;
    }
    const std::uint32_t kept = m_valueSlots.Insert(
        ValueHash(number, keyText), next,
        [&](std::uint32_t i)
        { return i >= first && EqualIgnoringAsciiCase(View(KeySpan(i)), keyText); },
        [&](std::uint32_t other) { return ValueHashOf(other); });
    if (kept != next)
    {
        return kept; // the first key of a name wins
    }
    PushValue(key, value);
    return next;
}

std::uint32_t ProfileIndex::FindSection(std::string_view section) const
{
    section = TrimBlanks(section);
    return m_sectionSlots.Find(
        SectionHash(section),
        [&](std::uint32_t i) { return EqualIgnoringAsciiCase(View(m_sections[i].name), section); });
}

std::uint32_t ProfileIndex::FindValueNumber(std::uint32_t number, std::string_view key) const
{
    if (number >= m_sections.size())
    {
        return kNoValue;
    }
    return FindValue(number, TrimBlanks(key));
}

std::string_view ProfileIndex::FindInSection(std::uint32_t number, std::string_view key) const
{
    const std::uint32_t value = FindValueNumber(number, key);
    return value == kNoValue ? std::string_view() : ValueAt(value);
}

std::size_t MakeFileText(std::string& bytes)
{
    const Encoding encoding = DetectEncoding(bytes);
    if (encoding == Encoding::kUtf16Le)
    {
        // In place, so that the file's bytes and their text are not held side by side; then
        // let go of the half the text does not need, if there is memory for the copy.
        bytes.resize(ConvertUtf16Le(bytes.data() + kUtf16LeMark.size(),
                                    (bytes.size() - kUtf16LeMark.size()) / 2, bytes.data()));
        try
        {
            bytes.shrink_to_fit();
        }
        catch (const std::bad_alloc&)
        {
            // the text stays in the bytes' storage
        }
        return 0;
    }
    return encoding == Encoding::kUtf8Bom ? kUtf8Mark.size() : 0;
}

std::unique_ptr<const ProfileIndex> IndexFileBytes(std::string& bytes,
                                                   ProfileLineListener* listener)
{
    const std::size_t start = MakeFileText(bytes);
    auto index = std::make_unique<const ProfileIndex>(std::move(bytes), start, listener);
    bytes.clear();
    return index;
}

} // namespace vantorcl::profile
