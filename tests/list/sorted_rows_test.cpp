#include "list/sorted_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/list/list_test_support.h"

namespace vantorcl
{
namespace
{

using testing::Entry;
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

TEST_F(SortedRowsTest, ComparesBytesWithAsciiLettersFolded)
{
    struct Case
    {
        const char* name;
        Names added;
        Names ascending;
    };
    const Case cases[] = {
        {"letters without regard to case", {"b", "A", "a", "B"}, {"A", "a", "b", "B"}},
        {"prefix first", {"ab", "a", "", "abc"}, {"", "a", "ab", "abc"}},
        {"digits as text", {"9", "10", "100", "2"}, {"10", "100", "2", "9"}},
        // Letters fold to upper case, so the bytes between Z and a sort after every letter.
        {"bytes between Z and a", {"_", "a", "Z", "["}, {"a", "Z", "[", "_"}},
        {"8-bit bytes after ASCII, not folded",
         {"\xE9", "\xC9", "z", "\x80"},
         {"z", "\x80", "\xC9", "\xE9"}},
        {"blanks before letters", {"a", " b", "\tc"}, {"\tc", " b", "a"}},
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
