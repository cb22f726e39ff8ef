#pragma once

// Inside the profile reader: how a profile file's bytes become text, and the index of one
// parsed text. profile_reader.h states the rules; this is where they are carried out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorcl::profile
{

// The largest file the reader reads, in bytes; a larger one reads as missing. The index
// addresses its text with 32-bit offsets.
inline constexpr std::uint64_t kMaxFileSize = 0xFFFF'FFFFu;

// Space, tab and vertical tab; nothing else is a blank.
constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

// `text` without the blanks at either end.
std::string_view TrimBlanks(std::string_view text);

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

// The sections, keys and finished values of one profile text, for lookups by name without
// regard to ASCII letter case. Names and values are kept as places in the text, which the
// index owns. Sections are found through a hash table; the values of a section lie together
// (a section is never re-entered: repeats are skipped), and are scanned when the section has
// a few, found through a second hash table when it has many.
class ProfileIndex final
{
public:
    // Parses `text` (8-bit) from `start`, which skips a byte-order mark. `text` must be at
    // most kMaxFileSize bytes long. Throws std::bad_alloc when memory runs out.
    ProfileIndex(std::string text, std::size_t start);

    // The finished value under `key` in the first section named `section`, or the empty
    // text. Both are compared as they are (the caller trims them).
    std::string_view Find(std::string_view section, std::string_view key) const;

    // The same lookup in two steps, so that a caller reading several keys of one section
    // finds the section once: the section's number (kNoSection when there is none), then
    // the value of `key` in the section of that number.
    static constexpr std::uint32_t kNoSection = 0xFFFF'FFFFu;
    std::uint32_t FindSection(std::string_view section) const;
    std::string_view FindInSection(std::uint32_t number, std::string_view key) const;

    // The text the index was parsed from, start included.
    const std::string& Text() const { return m_text; }

    // Sections and values kept (first occurrences only).
    std::size_t SectionCount() const { return m_sections.size(); }
    std::size_t ValueCount() const { return m_values.size(); }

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
        std::uint32_t firstValue; // its values are m_values[firstValue, firstValue + count)
        std::uint32_t valueCount;
    };
    struct Value
    {
        Span key;
        Span value;
    };

    // Open addressing over the numbers of kept records: each slot holds a record's 32-bit
    // hash and its number plus one (0: empty). Linear probing, at most half full.
    class Slots final
    {
    public:
        template <class Same> std::uint32_t Find(std::uint32_t hash, Same same) const;
        // The number of a record equal to the new one if there is one, else `number`,
        // which is then kept.
        template <class Same>
        std::uint32_t Insert(std::uint32_t hash, std::uint32_t number, Same same);

        static constexpr std::uint32_t kNone = 0xFFFF'FFFFu;

    private:
        void Grow();

        std::vector<std::uint64_t> m_slots;
        std::size_t m_used = 0;
    };

    std::string_view View(Span span) const { return {m_text.data() + span.offset, span.length}; }
    void ParseLine(std::size_t begin, std::size_t end, std::uint32_t& section);
    void AddValue(std::uint32_t section, Span key, Span value);
    std::uint32_t FindValue(const Section& section, std::uint32_t number,
                            std::string_view key) const;

    std::string m_text;
    std::vector<Section> m_sections;
    std::vector<Value> m_values;
    Slots m_sectionSlots;
    Slots m_valueSlots; // values of the sections with at least kScannedValues
};

} // namespace vantorcl::profile
