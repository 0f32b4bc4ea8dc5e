#include "framework/ListKeyIndex.h"

#include <utility>

namespace framework {
namespace {

constexpr std::size_t kMinSlots = 16;

}  // namespace

void ListKeyIndex::Reset(std::size_t count) {
    // At most half full, so that probe runs stay short.
    std::size_t slots = kMinSlots;
    unsigned bits = 4;
    while (slots < count * 2) {
        slots *= 2;
        ++bits;
    }
    m_slots.assign(slots, Slot{});
    m_used = 0;
    m_shift = 32 - bits;
}

void ListKeyIndex::Grow() {
    std::vector<Slot> old = std::move(m_slots);
    Reset(old.size());  // twice the keys the old table was sized for
    for (const Slot& slot : old) {
        if (slot.row >= 0) {
            Add(slot.key, slot.row);
        }
    }
}

void ListKeyIndex::Add(std::uint32_t key, int row) {
    if (m_slots.empty() || (m_used + 1) * 2 > m_slots.size()) {
        Grow();
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = SlotOf(key);; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.row < 0) {
            slot = Slot{key, row};
            ++m_used;
            return;
        }
        if (slot.key == key) {
            return;
        }
    }
}

}  // namespace framework
