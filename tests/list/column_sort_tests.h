#pragma once

// The column sort on a list, for every list: instantiated for the in-memory list and for the
// Qt model over its view (see list_contract_tests.h for what a list under test gives).

#include "list/column_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/list/list_test_support.h"

namespace vantorcl::testing
{

using NameList = std::vector<std::string>;

struct SortState
{
    std::int16_t key;
    std::int16_t order;
    bool sorted;

    friend bool operator==(const SortState&, const SortState&) = default;
};

inline SortState StateOf(const ListModel& list)
{
    return {list.SortKey(), list.SortOrder(), list.Sorted()};
}

inline void PrintTo(const SortState& s, std::ostream* os)
{
    *os << "key " << s.key << ", order " << s.order << (s.sorted ? ", sorted" : ", unsorted");
}

// Sort-state tables: each case starts from a fresh list.
template <typename ListUnderTest> class ColumnSortTest : public ::testing::Test
{
};

TYPED_TEST_SUITE_P(ColumnSortTest);

TYPED_TEST_P(ColumnSortTest, EachClickFlipsTheOrderAndColumnFiveKeepsTheKey)
{
    struct Case
    {
        const char* name;
        std::vector<int> clicks;
        SortState after;
    };
    const Case cases[] = {
        {"first click on column 1", {1}, {0, 1, true}},
        {"same column twice", {2, 2}, {1, 0, true}},
        {"column 3 then 2", {3, 2}, {1, 0, true}},
        {"column 4", {4}, {3, 1, true}},
        {"column 5 first keeps the starting key", {5}, {0, 1, true}},
        {"column 5 after column 3", {3, 5}, {2, 0, true}},
        {"three clicks", {2, 2, 2}, {1, 1, true}},
        // An index that names no column flips and sorts but keeps the key.
        {"index outside the columns", {3, 0, 6, -1}, {2, 0, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TypeParam under;
        ListModel& list = under.List();
        for (const int column : c.clicks)
        {
            SortByColumn(list, column);
        }
        EXPECT_EQ(StateOf(list), c.after);
    }
}

TYPED_TEST_P(ColumnSortTest, AnyOrderOtherThanZeroFlipsToZero)
{
    TypeParam under;
    ListModel& list = under.List();
    list.SetSortOrder(7);
    SortByColumn(list, 1);
    EXPECT_EQ(list.SortOrder(), 0);
}

template <typename ListUnderTest> class ColumnSortRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Name order (the order added) decides ties.
        AddEntry(m_list, Entry("r1", "PLY", "10", "9", "b"));
        AddEntry(m_list, Entry("R2", "ply", "9", "100", "A"));
        AddEntry(m_list, Entry("r3", "VSPEX", "2", "9", "a"));
        AddEntry(m_list, Entry("r0", "PLY", "", "10", "c"));
    }

    NameList Click(int column)
    {
        SortByColumn(m_list, column);
        return Names(m_list);
    }

    ListUnderTest m_under;
    ListModel& m_list = m_under.List();
};

TYPED_TEST_SUITE_P(ColumnSortRowsTest);

TYPED_TEST_P(ColumnSortRowsTest, SortsTheRowsByTheClickedColumnAsText)
{
    EXPECT_EQ(this->Click(1), (NameList{"r3", "R2", "r1", "r0"}));
    EXPECT_EQ(this->Click(1), (NameList{"r0", "r1", "R2", "r3"}));
    // Numbers compare as text: "" < "10" < "2" < "9".
    EXPECT_EQ(this->Click(3), (NameList{"R2", "r3", "r1", "r0"}));
    EXPECT_EQ(this->Click(3), (NameList{"r0", "r1", "r3", "R2"}));
    EXPECT_EQ(this->Click(4), (NameList{"r1", "r3", "R2", "r0"}));
}

TYPED_TEST_P(ColumnSortRowsTest, EqualTextsKeepTheOrderAddedInBothDirections)
{
    // Column 2: PLY, ply and PLY are equal without regard to case.
    EXPECT_EQ(this->Click(2), (NameList{"r3", "r1", "R2", "r0"}));
    EXPECT_EQ(this->Click(2), (NameList{"r1", "R2", "r0", "r3"}));
}

TYPED_TEST_P(ColumnSortRowsTest, ColumnFiveSortsByTheKeptKey)
{
    // Column 5 keeps key 0 (column 1) and only flips the order: descending first.
    EXPECT_EQ(this->Click(5), (NameList{"r3", "R2", "r1", "r0"}));
    EXPECT_EQ(this->Click(4), (NameList{"r0", "R2", "r1", "r3"}));
    EXPECT_EQ(this->Click(5), (NameList{"r1", "r3", "R2", "r0"}));
}

// Texts sort as the list shows them, in every list: one name saved in Windows-1252 ("\x..")
// and in UTF-8 is one text, whatever its letter case, and small and capital Greek letters
// are one letter.
TYPED_TEST_P(ColumnSortTest, SortsTextsAsShownWhateverTheirEncodingAndLetterCase)
{
    TypeParam under;
    ListModel& list = under.List();
    AddEntry(list, Entry("\xE9toile (F)", Utf8(u8"σοφος")));
    AddEntry(list, Entry(Utf8(u8"Étoile (F)"), Utf8(u8"ΑΛΦΑ")));
    AddEntry(list, Entry("Zeta (U)", Utf8(u8"Ωmega")));
    AddEntry(list, Entry(Utf8(u8"ÉTOILE (F)"), "alpha"));

    SortByColumn(list, 1);
    EXPECT_EQ(Names(list),
              (NameList{"\xE9toile (F)", Utf8(u8"Étoile (F)"), Utf8(u8"ÉTOILE (F)"), "Zeta (U)"}));
    SortByColumn(list, 1);
    EXPECT_EQ(Names(list),
              (NameList{"Zeta (U)", "\xE9toile (F)", Utf8(u8"Étoile (F)"), Utf8(u8"ÉTOILE (F)")}));
    SortByColumn(list, 2);
    EXPECT_EQ(Names(list),
              (NameList{"Zeta (U)", "\xE9toile (F)", Utf8(u8"Étoile (F)"), Utf8(u8"ÉTOILE (F)")}));
    SortByColumn(list, 2);
    EXPECT_EQ(Names(list),
              (NameList{Utf8(u8"ÉTOILE (F)"), Utf8(u8"Étoile (F)"), "\xE9toile (F)", "Zeta (U)"}));
}

REGISTER_TYPED_TEST_SUITE_P(ColumnSortTest, EachClickFlipsTheOrderAndColumnFiveKeepsTheKey,
                            AnyOrderOtherThanZeroFlipsToZero,
                            SortsTextsAsShownWhateverTheirEncodingAndLetterCase);

REGISTER_TYPED_TEST_SUITE_P(ColumnSortRowsTest, SortsTheRowsByTheClickedColumnAsText,
                            EqualTextsKeepTheOrderAddedInBothDirections,
                            ColumnFiveSortsByTheKeptKey);

} // namespace vantorcl::testing
