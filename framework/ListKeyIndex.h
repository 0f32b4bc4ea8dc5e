#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Row lookup by a row's 32-bit key in constant time, so that a sort callback that finds both of
// its rows by key keeps the sort at O(n log n). Open addressing in one flat array: a lookup
// touches one or two cache lines, which matters when a sort makes millions of them.
namespace framework {

class ListKeyIndex {
public:
    // Empties the index and makes room for `count` keys.
    void Reset(std::size_t count);
    // Records the row of a key; a key already recorded keeps its earlier row (the first row with a
    // key is the one a search by key finds).
    void Add(std::uint32_t key, int row);
    // The recorded row, or -1. In the header: a sort calls it twice for every comparison.
    int Find(std::uint32_t key) const {
        if (m_slots.empty()) {
            return -1;
        }
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = SlotOf(key);; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.row < 0 || slot.key == key) {
                return slot.row;
            }
        }
    }

private:
    struct Slot {
        std::uint32_t key = 0;
        int row = -1;  // -1: empty
    };

    // Fibonacci hashing: row keys are mostly consecutive numbers, which this spreads evenly.
    std::size_t SlotOf(std::uint32_t key) const {
        return static_cast<std::uint32_t>(key * 2654435769u) >> m_shift;
    }
    void Grow();

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    unsigned m_shift = 32;
};

}  // namespace framework
