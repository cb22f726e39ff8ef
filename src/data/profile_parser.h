#pragma once

// Inside the profile reader: how a profile file's bytes become text, and the index of one
// parsed text. profile_reader.h states the rules; this is where they are carried out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantorcl::profile
{

// The largest file the reader reads, in bytes; a larger one reads as missing. The index
// addresses its text with 32-bit offsets.
inline constexpr std::uint64_t kMaxFileSize = 0xFFFF'FFFFu;

// The blanks a profile file's names and values lose at either end: space, tab and vertical
// tab; nothing else.
constexpr bool IsProfileBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

// `text` without the blanks at either end.
std::string_view TrimBlanks(std::string_view text);

// The UTF-8 byte-order mark, as bytes.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// What the start of a file's bytes says about them.
enum class Encoding
{
    kBytes,   // 8-bit text, read as it is
    kUtf8Bom, // 8-bit text after a UTF-8 byte-order mark (EF BB BF), which is skipped
    kUtf16Le, // UTF-16 little-endian after its mark (FF FE)
};

Encoding DetectEncoding(std::string_view raw);

// The Windows-1252 text of UTF-16LE code units (the bytes after the FF FE mark): a character
// outside Windows-1252, a surrogate pair or a lone surrogate gives one '?'; an odd last byte
// is dropped.
std::string Utf16LeToWindows1252(std::string_view units);

// One line of a profile text as the parser took it, for a caller that needs more than the
// values (the list checker): where each heading and key line is, and what was skipped.
struct ProfileLine
{
    enum class Kind
    {
        kBlank,   // empty or blanks only
        kComment, // first non-blank character ';'
        kHeading, // first non-blank character '['
        kKey,     // holds an '=' (key lines with an empty key included)
        kOther,   // none of these: read as nothing
    };
    static constexpr std::uint32_t kNone = 0xFFFF'FFFFu;

    Kind kind = Kind::kBlank;
    // 1-based, counted as an editor counts: CR LF, CR alone and LF alone each end one line.
    std::uint32_t number = 0;
    // The line's bytes without its line end (after the index's start on the first line).
    std::string_view text;
    // A heading: the section name; a key line: the key. Trimmed, as the lookup compares them.
    std::string_view name;
    // A key line: its value, trimmed and without its quotes but not cut to 799 bytes.
    std::string_view value;
    // A heading: the number of the section its name names (the first heading of the name when
    // this one repeats it), kNone for an empty name. A key line: the section it is read in,
    // kNone when it is never read (before the first heading, under an empty or repeated heading).
    std::uint32_t section = kNone;
    // A key line read in a section: the number of its value (that of the key's first line when
    // this one repeats it); else kNone.
    std::uint32_t valueNumber = kNone;
    // A heading whose name an earlier heading has (its section is never read), or a key line
    // whose key an earlier line of its section has (it is ignored).
    bool repeat = false;
};

// Told of every line of a text while an index is built from it.
class ProfileLineListener
{
public:
    virtual ~ProfileLineListener() = default;
    virtual void OnLine(const ProfileLine& line) = 0;
};

// The sections, keys and finished values of one profile text, for lookups by name without
// regard to ASCII letter case. Names and values are kept as places in the text, which the
// index owns. Sections are found through a hash table; the values of a section lie together
// (a section is never re-entered: repeats are skipped), and are scanned when the section has
// a few, found through a second hash table when it has many.
class ProfileIndex final
{
public:
    // Parses `text` (8-bit) from `start`, which skips a byte-order mark. `text` must be at
    // most kMaxFileSize bytes long. `listener`, when given, is told of every line in order.
    // Throws std::bad_alloc when memory runs out.
    ProfileIndex(std::string text, std::size_t start, ProfileLineListener* listener = nullptr);

    // The finished value under `key` in the first section named `section`, looked up in
    // steps, so that a caller reading several keys of one section finds the section once: the
    // section's number (kNoSection when there is none), then the value of `key` in the
    // section of that number, or the empty text. Both names are trimmed of blanks first, as
    // every lookup trims them. Sections and values are numbered from 0 in the order of their
    // first lines, as ProfileLine numbers them.
    static constexpr std::uint32_t kNoSection = ProfileLine::kNone;
    static constexpr std::uint32_t kNoValue = ProfileLine::kNone;
    std::uint32_t FindSection(std::string_view section) const;
    std::string_view FindInSection(std::uint32_t number, std::string_view key) const;
    // The number of the value of `key` in section `number`, or kNoValue.
    std::uint32_t FindValueNumber(std::uint32_t number, std::string_view key) const;
    // The finished value of that number (cut to 799 bytes).
    std::string_view ValueAt(std::uint32_t value) const { return View(ValueSpan(value)); }
    // The name of section `number` (< SectionCount()), as its first heading has it.
    std::string_view SectionName(std::uint32_t number) const
    {
        return View(m_sections[number].name);
    }

    // Tells `listener` of every line once more, as the index told the listener it was
    // parsed with: the same lines, the same numbers, from the records already made.
    void TellLines(ProfileLineListener& listener) const;

    // The text the index was parsed from, start included.
    const std::string& Text() const { return m_text; }

    // Sections kept (first occurrences only).
    std::size_t SectionCount() const { return m_sections.size(); }

    // Sections with at least this many values are searched through a hash table.
    static constexpr std::uint32_t kScannedValues = 16;

private:
    struct Span
    {
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct Section
    {
        Span name;
        // Its values are m_values[firstValue, ValueEnd(its number)): the values of the
        // sections lie in their order, each section's together.
        std::uint32_t firstValue;
    };
    // A value's record: where its key starts, and in `lengths` the key's length, the bytes
    // from the key's end to the value's start, and the value's length (at most 799: 10 bits).
    // A key or a gap too long for its bits (rare: a key of 16 KiB, a gap of 256 bytes) is a
    // long record: `lengths` is kLong and `keyOffset` the number of its spans in m_longValues.
    // 8 bytes a value rather than 16: a file of many short sections holds millions of them.
    struct Value
    {
        std::uint32_t keyOffset;
        std::uint32_t lengths;
    };
    struct LongValue
    {
        Span key;
        Span value;
    };
    static constexpr unsigned kValueLengthBits = 10;
    static constexpr unsigned kGapBits = 8;
    static constexpr std::uint32_t kLong = 0xFFFF'FFFFu;

    // Open addressing over the numbers of kept records, linear probing, at most half full.
    // Each 32-bit slot holds a record's number plus one (0: empty) in its low bits, as many as
    // the largest number needs, and the top bits of the record's hash in the others: they tell
    // most records of another hash apart without a look at the record. A growing table asks
    // `hashOf(number)` for each record's hash again, as the slots keep only part of it.
    class Slots final
    {
    public:
        // The numbers kept will be below `records`; until told, any 32-bit number.
        void KeepNumbersBelow(std::uint64_t records);
        template <class Same> std::uint32_t Find(std::uint32_t hash, Same same) const;
        // The number of a record equal to the new one if there is one, else `number`,
        // which is then kept.
        template <class Same, class HashOf>
        std::uint32_t Insert(std::uint32_t hash, std::uint32_t number, Same same, HashOf hashOf);

        static constexpr std::uint32_t kNone = ProfileLine::kNone; // no record found

    private:
        template <class HashOf> void Grow(HashOf hashOf);
        std::uint32_t SlotOf(std::uint32_t hash, std::uint32_t number) const
        {
            return static_cast<std::uint32_t>(Tag(hash) << m_numberBits |
                                              (std::uint64_t{number} + 1));
        }
        std::uint64_t Tag(std::uint32_t hash) const { return std::uint64_t{hash} >> m_numberBits; }
        std::uint32_t NumberIn(std::uint32_t slot) const
        {
            return static_cast<std::uint32_t>((slot & ((std::uint64_t{1} << m_numberBits) - 1)) -
                                              1);
        }

        std::vector<std::uint32_t> m_slots;
        std::size_t m_used = 0;
        unsigned m_numberBits = 32;
    };

    std::string_view View(Span span) const { return {m_text.data() + span.offset, span.length}; }
    // The text from `from` to `to` without the blanks at either end.
    Span Trimmed(std::size_t from, std::size_t to) const;
    // Calls `onLine(line, name, value)` for each line in order, `line` read as far as the
    // text alone says (its kind, text, name and value; a heading's name or a key line's key
    // as `name`, its value as `value`), for the records to complete.
    template <class OnLine> void ForEachLine(OnLine onLine) const;
    // One line from `begin` to `end` (its line end left out), as far as the text alone says.
    void ReadLine(std::size_t begin, std::size_t end, ProfileLine& line, Span& name,
                  Span& value) const;
    // The name of a heading trimmed to [`begin`, `end`).
    Span HeadingName(std::size_t begin, std::size_t end) const;
    // A heading of `name`: the section its lines are read in, kNone for an empty or
    // repeated name.
    std::uint32_t AddHeading(Span name, ProfileLine& line);
    // A key line of `key` and `value` (both trimmed), read in `section`.
    void AddKeyLine(Span key, Span value, std::uint32_t section, ProfileLine& line);
    // The number of the value `key` has in `section`: the new one, or the earlier one of its key.
    std::uint32_t AddValue(std::uint32_t section, Span key, Span value);
    std::uint32_t FindValue(std::uint32_t number, std::string_view key) const;
    // Where the values of section `number` end: where the next section's begin.
    std::uint32_t ValueEnd(std::uint32_t number) const;
    // The hash under which value `number` is kept in m_valueSlots.
    std::uint32_t ValueHashOf(std::uint32_t number) const;
    // Appends the record of a value of `key` and `value`.
    void PushValue(Span key, Span value);
    // The key and the value of the record `number`.
    Span KeySpan(std::uint32_t number) const;
    Span ValueSpan(std::uint32_t number) const;
    // Reserves the records for the most lines the text can hold.
    void ReserveForLines();

    std::string m_text;
    std::size_t m_start; // where the lines start
    std::vector<Section> m_sections;
    std::vector<Value> m_values;
    std::vector<LongValue> m_longValues;
    Slots m_sectionSlots;
    Slots m_valueSlots; // values of the sections with at least kScannedValues
};

// A profile file's bytes made the text its index is parsed from, in their place, as the
// reader reads every file: UTF-16LE (after its mark) converted to Windows-1252, anything else
// kept as 8-bit bytes. Returns where the text's lines start: after a UTF-8 mark, else 0.
// Never throws: a UTF-16 file's text is made where its bytes were.
std::size_t MakeFileText(std::string& bytes);

// The index of a profile file's bytes, made text as MakeFileText makes them. Takes `bytes`:
// afterwards they are empty (the index keeps their text). Throws std::bad_alloc, leaving
// `bytes` empty or their text.
std::unique_ptr<const ProfileIndex> IndexFileBytes(std::string& bytes,
                                                   ProfileLineListener* listener = nullptr);

} // namespace vantorcl::profile
