#pragma once

#include <cstddef>
#include <initializer_list>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/rom_entry.h"
#include "list/list_model.h"
#include "tests/support/in_memory_list.h"

namespace vantorcl
{

// Lets a failed comparison show the row's texts rather than its bytes.
inline void PrintTo(const RomEntry& entry, std::ostream* out)
{
    *out << "{";
    for (std::size_t i = 0; i < kColumnCount; ++i)
    {
        *out << (i == 0 ? "" : ", ")
             << ::testing::PrintToString(entry.Text(static_cast<Column>(i)));
    }
    *out << "}";
}

} // namespace vantorcl

namespace vantorcl::testing
{

// One section of an info file and its four values.
struct InfoRecord
{
    std::string section;
    std::string microCode;
    std::string playabilityLevel;
    std::string relativeSpeed;
    std::string comment;
};

// The text of an info file holding `records`, with CR LF line ends as the files ship.
inline std::string InfoFileText(std::initializer_list<InfoRecord> records)
{
    std::string text;
    for (const InfoRecord& r : records)
    {
        text += "[" + r.section + "]\r\n";
        text += "MICROCODE=" + r.microCode + "\r\n";
        text += "pl=" + r.playabilityLevel + "\r\n";
        text += "RS=" + r.relativeSpeed + "\r\n";
        text += "COMMENT=" + r.comment + "\r\n";
    }
    return text;
}

// The bytes of a UTF-8 literal, so that names and keywords are written as they read.
inline std::string Utf8(std::u8string_view text)
{
    return std::string(text.begin(), text.end());
}

inline RomEntry Entry(std::string name, std::string microCode = {}, std::string level = {},
                      std::string speed = {}, std::string comment = {})
{
    return RomEntry{std::move(name), std::move(microCode), std::move(level), std::move(speed),
                    std::move(comment)};
}

// Adds `entry` as a row the way the load does: the text, then sub-items 1 to 4.
inline RowId AddEntry(ListModel& list, const RomEntry& entry)
{
    const RowId row = list.AddItem(entry.romName);
    for (int i = 1; i < static_cast<int>(kColumnCount); ++i)
    {
        list.SetSubItem(row, i, entry.Text(static_cast<Column>(i)));
    }
    return row;
}

// The rows as the list shows them.
inline std::vector<RomEntry> Rows(const ListModel& list)
{
    std::vector<RomEntry> rows;
    for (std::size_t i = 0; i < list.RowCount(); ++i)
    {
        rows.push_back(list.RowAt(i));
    }
    return rows;
}

// Column 1 of the rows as the list shows them.
inline std::vector<std::string> Names(const ListModel& list)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.RowCount(); ++i)
    {
        names.push_back(list.RowAt(i).romName);
    }
    return names;
}

// A list that passes every operation on to `inner` and throws on the n-th AddItem or the
// n-th SetSubItem (counting from 1), to drive the failure path of the operations that fill
// a list.
class FailingList final : public ListModel
{
public:
    enum class Operation
    {
        AddItem,
        SetSubItem
    };
    enum class Failure
    {
        Refused,
        OutOfMemory,
        OtherError
    };

    FailingList(ListModel& inner, Operation operation, int failOnCall, Failure failure)
        : m_inner(inner), m_operation(operation), m_failOnCall(failOnCall), m_failure(failure)
    {
    }

    void ClearItems() override { m_inner.ClearItems(); }
    RowId AddItem(std::string text) override
    {
        Count(Operation::AddItem);
        return m_inner.AddItem(std::move(text));
    }
    void SetSubItem(RowId row, int index, std::string text) override
    {
        Count(Operation::SetSubItem);
        m_inner.SetSubItem(row, index, std::move(text));
    }

    std::int16_t SortKey() const override { return m_inner.SortKey(); }
    void SetSortKey(std::int16_t key) override { m_inner.SetSortKey(key); }
    std::int16_t SortOrder() const override { return m_inner.SortOrder(); }
    void SetSortOrder(std::int16_t order) override { m_inner.SetSortOrder(order); }
    bool Sorted() const override { return m_inner.Sorted(); }
    void SetSorted(bool sorted) override { m_inner.SetSorted(sorted); }

    float ColumnWidth(std::int16_t column) const override { return m_inner.ColumnWidth(column); }
    void SetColumnWidth(std::int16_t column, float twips) override
    {
        m_inner.SetColumnWidth(column, twips);
    }
    void SetWidth(float twips) override { m_inner.SetWidth(twips); }
    void SetHeight(float twips) override { m_inner.SetHeight(twips); }
    void SetPanelText(int index, std::string text) override
    {
        m_inner.SetPanelText(index, std::move(text));
    }

    std::size_t RowCount() const override { return m_inner.RowCount(); }
    const RomEntry& RowAt(std::size_t position) const override { return m_inner.RowAt(position); }

private:
    void Count(Operation operation)
    {
        if (operation != m_operation || ++m_calls != m_failOnCall)
        {
            return;
        }
        switch (m_failure)
        {
        case Failure::Refused:
            throw ListRefused("refused by the test");
        case Failure::OutOfMemory:
            throw std::bad_alloc();
        case Failure::OtherError:
            throw std::runtime_error("failed in the test");
        }
    }

    ListModel& m_inner;
    Operation m_operation;
    int m_failOnCall;
    Failure m_failure;
    int m_calls = 0;
};

// The in-memory list as the lists' typed tests take one: the list, and what its controls
// were last told. The Qt model's counterpart reads the same from its widgets.
class InMemoryListUnderTest final
{
public:
    ListModel& List() { return m_list; }
    std::string PanelText(int index) const { return m_list.PanelText(index); }
    float Width() const { return m_list.Width(); }
    float Height() const { return m_list.Height(); }
    // The width a column reports after it was given `twips`: exactly that.
    static float ShownWidth(float twips) { return twips; }

private:
    InMemoryList m_list;
};

} // namespace vantorcl::testing
