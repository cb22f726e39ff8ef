#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace vantorcl
{

// The last few entries a cache keeps, each under a path as given (two spellings of one file
// are two entries), the one used longest ago going when a new one needs room. A pointer to
// an entry holds until the next Add or Forget. Not thread-safe: its cache holds the lock.
template <typename Entry> class RecentEntries final
{
public:
    explicit RecentEntries(std::size_t capacity) : m_capacity(std::max<std::size_t>(capacity, 1))
    {
        m_slots.reserve(m_capacity);
    }

    // The entry kept under `path`, counted as used now; null when there is none.
    Entry* Use(const std::filesystem::path& path)
    {
        Slot* slot = const_cast<Slot*>(FindSlot(path));
        if (slot == nullptr)
        {
            return nullptr;
        }
        slot->lastUse = ++m_useClock;
        return &slot->entry;
    }

    // The entry kept under `path`, its use not counted; null when there is none.
    const Entry* Peek(const std::filesystem::path& path) const
    {
        const Slot* slot = FindSlot(path);
        return slot == nullptr ? nullptr : &slot->entry;
    }

    // Keeps `entry` under `path`, where none is kept yet, counted as used now. When the copy
    // of the path runs out of memory, nothing has changed; what follows it cannot throw (the
    // slots are reserved), so an entry is evicted only for one that is kept.
    Entry& Add(const std::filesystem::path& path, Entry entry)
    {
        Slot slot{path, ++m_useClock, std::move(entry)};
        if (m_slots.size() >= m_capacity)
        {
            m_slots.erase(std::min_element(m_slots.begin(), m_slots.end(),
                                           [](const Slot& a, const Slot& b)
                                           { return a.lastUse < b.lastUse; }));
        }
        m_slots.push_back(std::move(slot));
        return m_slots.back().entry;
    }

    void Forget(const std::filesystem::path& path)
    {
        std::erase_if(m_slots,
                      [&path](const Slot& slot) { return slot.path.native() == path.native(); });
    }

    std::size_t Size() const { return m_slots.size(); }

private:
    struct Slot
    {
        std::filesystem::path path;
        std::uint64_t lastUse = 0;
        Entry entry;
    };

    const Slot* FindSlot(const std::filesystem::path& path) const
    {
        for (const Slot& slot : m_slots)
        {
            if (slot.path.native() == path.native())
            {
                return &slot;
            }
        }
        return nullptr;
    }

    const std::size_t m_capacity;
    std::vector<Slot> m_slots;
    std::uint64_t m_useClock = 0;
};

} // namespace vantorcl
