#include "list/sorted_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/list/list_test_support.h"

namespace vantorcl
{
namespace
{

using testing::Entry;
using testing::Utf8;
using Names = std::vector<std::string>;

Names NamesOf(const SortedRows& rows)
{
    Names names;
    for (std::size_t i = 0; i < rows.Count(); ++i)
    {
        names.push_back(rows.At(i).romName);
    }
    return names;
}

class SortedRowsTest : public ::testing::Test
{
protected:
    // Adds rows named `names`, with sub-item 1 set to `codes` where given.
    void Add(const Names& names, const Names& codes = {})
    {
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            const RowId row = m_rows.Add(names[i]);
            if (i < codes.size())
            {
                m_rows.SetSubItem(row, 1, codes[i]);
            }
        }
    }

    SortedRows m_rows;
};

TEST_F(SortedRowsTest, UnsortedRowsStandInTheOrderAdded)
{
    Add({"c", "a", "b"});
    EXPECT_EQ(NamesOf(m_rows), (Names{"c", "a", "b"}));
    m_rows.SetSorted(true);
    EXPECT_EQ(NamesOf(m_rows), (Names{"a", "b", "c"}));
    // Turning the sort off shows the added order again, and a new row comes last.
    m_rows.SetSorted(false);
    m_rows.Add("0");
    EXPECT_EQ(NamesOf(m_rows), (Names{"c", "a", "b", "0"}));
}

// The names as the list shows them: UTF-8 when valid, else Windows-1252 ("\x.." bytes),
// letter case folded in every script; a to z as A to Z, as ASCII names always sorted.
TEST_F(SortedRowsTest, ComparesTextsAsShownWithLetterCaseFoldedInEveryScript)
{
    struct Case
    {
        const char* name;
        Names added;
        Names ascending;
    };
    const std::string etoileRouge1252 = "\xE9toile rouge"; // étoile rouge
    const std::string cafe1252 = "Caf\xE9 Racer";          // Café Racer
    const Case cases[] = {
        {"letters without regard to case", {"b", "A", "a", "B"}, {"A", "a", "b", "B"}},
        {"prefix first", {"ab", "a", "", "abc"}, {"", "a", "ab", "abc"}},
        {"digits as text", {"9", "10", "100", "2"}, {"10", "100", "2", "9"}},
        // Letters fold to upper case, so the bytes between Z and a sort after every letter.
        {"bytes between Z and a", {"_", "a", "Z", "["}, {"a", "Z", "[", "_"}},
        {"blanks before letters", {"a", " b", "\tc"}, {"\tc", " b", "a"}},
        {"utf-8: a small letter and its capital are one",
         {Utf8(u8"Étoile b"), Utf8(u8"étoile a"), Utf8(u8"Ètre")},
         {Utf8(u8"Ètre"), Utf8(u8"étoile a"), Utf8(u8"Étoile b")}},
        {"windows-1252 letters by their characters, case folded",
         {"\xE9", "\xC9", "z", "\x80"}, // é, É, z, the euro sign (U+20AC)
         {"z", "\xE9", "\xC9", "\x80"}},
        {"windows-1252 among utf-8 names",
         {Utf8(u8"étoile verte"), etoileRouge1252, Utf8(u8"Étoile bleue")},
         {Utf8(u8"Étoile bleue"), etoileRouge1252, Utf8(u8"étoile verte")}},
        {"one name in both encodings and either case is one text, in the order added",
         {"Cafe", cafe1252, Utf8(u8"CAFÉ RACER"), "CAF\xC9 RACER", Utf8(u8"Café Racer")},
         {"Cafe", cafe1252, Utf8(u8"CAFÉ RACER"), "CAF\xC9 RACER", Utf8(u8"Café Racer")}},
        {"greek, final sigma as sigma",
         {Utf8(u8"ωμεγα"), Utf8(u8"ΒΗΤΑ"), Utf8(u8"σοφος b"), Utf8(u8"αλφα"), Utf8(u8"ΣΟΦΟΣ a")},
         {Utf8(u8"αλφα"), Utf8(u8"ΒΗΤΑ"), Utf8(u8"ΣΟΦΟΣ a"), Utf8(u8"σοφος b"), Utf8(u8"ωμεγα")}},
        {"cyrillic",
         {Utf8(u8"жук"), Utf8(u8"ЖАБА"), Utf8(u8"арбуз"), Utf8(u8"Яблоко"), Utf8(u8"БОБР")},
         {Utf8(u8"арбуз"), Utf8(u8"БОБР"), Utf8(u8"ЖАБА"), Utf8(u8"жук"), Utf8(u8"Яблоко")}},
        {"a letter beyond the basic plane",
         {Utf8(u8"\U00010400 b"), Utf8(u8"\U00010428 a")},
         {Utf8(u8"\U00010428 a"), Utf8(u8"\U00010400 b")}},
        // Code points beyond ASCII by their numbers, after every ASCII one.
        {"ascii before the rest",
         {Utf8(u8"Éclair"), "_x", "Zorro", "apple"},
         {"apple", "Zorro", "_x", Utf8(u8"Éclair")}},
        {"the kelvin sign folds to k",
         {"kart", Utf8(u8"\u212Aart"), "Jar", "Kelp"},
         {"Jar", "kart", Utf8(u8"\u212Aart"), "Kelp"}},
        {"a byte-order mark is not part of the name",
         {"Beta", "\xEF\xBB\xBF"
                  "Alpha"},
         {"\xEF\xBB\xBF"
          "Alpha",
          "Beta"}},
        {"invalid utf-8 reads as windows-1252, all of the text",
         {"Caf\xC3\xA9\xFF", Utf8(u8"Café"), Utf8(u8"CafÃ")}, // CafÃ©ÿ
         {Utf8(u8"CafÃ"), "Caf\xC3\xA9\xFF", Utf8(u8"Café")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_rows.Clear();
        m_rows.SetSorted(true);
        m_rows.SetSortOrder(0);
        Add(c.added);
        EXPECT_EQ(NamesOf(m_rows), c.ascending);
    }
}

// ASCII names sort bit for bit as they always did: byte by byte, a to z taken as A to Z,
// equal names in the order added. The order is checked against that rule, written out here,
// on generated names that mix letters of both cases with the bytes around them.
TEST_F(SortedRowsTest, AsciiNamesKeepTheirOrder)
{
    const auto earlier = [](const std::string& a, const std::string& b)
    {
        const auto upper = [](char c)
        { return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&upper](char x, char y)
                                            { return upper(x) < upper(y); });
    };
    const std::string alphabet = "aAbBzZyY09 _[]`^\\{|}~@(\t\x01\x7F";
    std::mt19937 random(21);
    Names names;
    for (int i = 0; i < 3000; ++i)
    {
        std::string name;
        for (auto length = random() % 6; length > 0; --length)
        {
            name += alphabet[random() % alphabet.size()];
        }
        names.push_back(name);
    }
    Add(names);
    m_rows.SetSorted(true);

    Names ascending = names;
    std::stable_sort(ascending.begin(), ascending.end(), earlier);
    m_rows.SetSortOrder(0);
    EXPECT_EQ(NamesOf(m_rows), ascending);

    Names descending = names;
    std::stable_sort(descending.begin(), descending.end(),
                     [&earlier](const std::string& a, const std::string& b)
                     { return earlier(b, a); });
    m_rows.SetSortOrder(1);
    EXPECT_EQ(NamesOf(m_rows), descending);
}

TEST_F(SortedRowsTest, TiesKeepTheOrderAddedInBothDirections)
{
    // Sorting by sub-item 1; the names tell the order added.
    Add({"1", "2", "3", "4", "5", "6"}, {"PLY", "s2d", "ply", "ABC", "PLY", "abc"});
    m_rows.SetSortKey(1);
    m_rows.SetSorted(true);
    m_rows.SetSortOrder(0);
    EXPECT_EQ(NamesOf(m_rows), (Names{"4", "6", "1", "3", "5", "2"}));
    m_rows.SetSortOrder(1);
    EXPECT_EQ(NamesOf(m_rows), (Names{"2", "1", "3", "5", "4", "6"}));
}

TEST_F(SortedRowsTest, OrdersOtherThanOneSortAscending)
{
    Add({"b", "c", "a"});
    m_rows.SetSorted(true);
    for (const std::int16_t order : {std::int16_t{0}, std::int16_t{2}, std::int16_t{-1}})
    {
        SCOPED_TRACE(order);
        m_rows.SetSortOrder(order);
        EXPECT_EQ(m_rows.SortOrder(), order);
        EXPECT_EQ(NamesOf(m_rows), (Names{"a", "b", "c"}));
    }
    m_rows.SetSortOrder(1);
    EXPECT_EQ(NamesOf(m_rows), (Names{"c", "b", "a"}));
}

TEST_F(SortedRowsTest, RowsAddedOrChangedWhileSortedAreInPlaceOnTheNextRead)
{
    m_rows.SetSortKey(1);
    m_rows.SetSorted(true);
    Add({"x", "y"}, {"b", "c"});
    EXPECT_EQ(NamesOf(m_rows), (Names{"x", "y"}));

    // A new row, read before and after its sort key is set.
    const RowId z = m_rows.Add("z");
    EXPECT_EQ(NamesOf(m_rows), (Names{"z", "x", "y"}));
    m_rows.SetSubItem(z, 1, "d");
    EXPECT_EQ(NamesOf(m_rows), (Names{"x", "y", "z"}));

    // A handle still names its row after the sort moved it.
    m_rows.SetSubItem(z, 1, "a");
    m_rows.SetSubItem(z, 4, "moved");
    ASSERT_EQ(m_rows.At(0).romName, "z");
    EXPECT_EQ(m_rows.At(0).comment, "moved");

    // Other sub-items leave the order alone.
    m_rows.SetSubItem(0, 2, "zzz");
    EXPECT_EQ(NamesOf(m_rows), (Names{"z", "x", "y"}));
}

// Rows are kept in blocks: many rows, sorted and cleared, each where and as it was added (the
// view follows a row by its address).
TEST_F(SortedRowsTest, ManyRowsStayWhereTheyWereAdded)
{
    constexpr int kRows = 10'000; // more than two blocks
    std::vector<const RomEntry*> addresses;
    for (int i = 0; i < kRows; ++i)
    {
        const RowId row = m_rows.Add(std::to_string(i));
        m_rows.SetSubItem(row, 1, std::to_string(kRows - i));
        addresses.push_back(&m_rows.At(row));
    }
    m_rows.SetSorted(true);
    m_rows.SetSortKey(1);
    for (int i = 0; i < kRows; ++i)
    {
        SCOPED_TRACE(i);
        const RomEntry& row = m_rows.At(static_cast<std::size_t>(i));
        const auto added = static_cast<std::size_t>(std::stoi(row.romName));
        ASSERT_EQ(&row, addresses[added]);
        ASSERT_EQ(row.microCode, std::to_string(kRows - static_cast<int>(added)));
    }
    m_rows.Clear();
    EXPECT_EQ(m_rows.Count(), 0U);
    m_rows.Add("again");
    EXPECT_EQ(NamesOf(m_rows), Names{"again"});
}

TEST_F(SortedRowsTest, ClearKeepsTheSortState)
{
    m_rows.SetSortKey(3);
    m_rows.SetSortOrder(1);
    m_rows.SetSorted(true);
    Add({"a", "b"});
    m_rows.Clear();
    EXPECT_EQ(m_rows.Count(), 0U);
    EXPECT_EQ(m_rows.SortKey(), 3);
    EXPECT_EQ(m_rows.SortOrder(), 1);
    EXPECT_TRUE(m_rows.Sorted());
    Add({"c"});
    EXPECT_EQ(NamesOf(m_rows), (Names{"c"}));
}

TEST_F(SortedRowsTest, RefusesUnknownRowsIndexesAndKeys)
{
    Add({"a"});
    EXPECT_THROW(m_rows.SetSubItem(1, 1, "x"), ListRefused);
    EXPECT_THROW(m_rows.SetSubItem(0, 0, "x"), ListRefused);
    EXPECT_THROW(m_rows.SetSubItem(0, 5, "x"), ListRefused);
    EXPECT_THROW(m_rows.SetSortKey(-1), ListRefused);
    EXPECT_THROW(m_rows.SetSortKey(5), ListRefused);
    EXPECT_EQ(m_rows.SortKey(), 0);
    EXPECT_THROW(m_rows.At(1), std::out_of_range);
    m_rows.Clear();
    EXPECT_THROW(m_rows.SetSubItem(0, 1, "x"), ListRefused);
}

TEST_F(SortedRowsTest, SubItemsFillTheirColumns)
{
    const RowId row = m_rows.Add("Name");
    for (int i = 1; i <= 4; ++i)
    {
        m_rows.SetSubItem(row, i, "v" + std::to_string(i));
    }
    EXPECT_EQ(m_rows.At(0), Entry("Name", "v1", "v2", "v3", "v4"));
}

} // namespace
} // namespace vantorcl
