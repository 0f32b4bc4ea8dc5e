#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The stable sort behind ListControl::SortItems. Our own merge sort rather than std::stable_sort:
// the order comes from a callback of the list's owner, and with a callback that is not a strict
// weak order (one that says 0 for a row it cannot find, say) the standard algorithms may read past
// the range, while this one only ever compares positions inside it.
namespace framework {

// Sorts the positions in `order`: `before(a, b)` is true when position a belongs before position
// b. Equal positions keep their relative order. O(n log n) calls; about n when already in order.
template <typename Before>
void StableSortPositions(std::vector<std::uint32_t>& order, Before before) {
    const std::size_t count = order.size();
    constexpr std::size_t kRun = 8;  // short runs: fewer calls than longer ones would take
    for (std::size_t low = 0; low < count; low += kRun) {
        const std::size_t high = std::min(low + kRun, count);
        for (std::size_t i = low + 1; i < high; ++i) {
            const std::uint32_t item = order[i];
            std::size_t j = i;
            while (j > low && before(item, order[j - 1])) {
                order[j] = order[j - 1];
                --j;
            }
            order[j] = item;
        }
    }
    if (count <= kRun) {
        return;
    }
    std::vector<std::uint32_t> merged(count);
    for (std::size_t width = kRun; width < count; width *= 2) {
        for (std::size_t low = 0; low < count; low += 2 * width) {
            const std::size_t middle = std::min(low + width, count);
            const std::size_t high = std::min(low + 2 * width, count);
            std::size_t left = low;
            std::size_t right = middle;
            std::size_t out = low;
            // Two runs already in order are copied: a re-sort of a sorted list stays linear.
            if (middle < high && before(order[middle], order[middle - 1])) {
                while (left < middle && right < high) {
                    merged[out++] =
                        before(order[right], order[left]) ? order[right++] : order[left++];
                }
            }
            out = std::copy(order.begin() + static_cast<std::ptrdiff_t>(left),
                            order.begin() + static_cast<std::ptrdiff_t>(middle),
                            merged.begin() + static_cast<std::ptrdiff_t>(out)) -
                  merged.begin();
            std::copy(order.begin() + static_cast<std::ptrdiff_t>(right),
                      order.begin() + static_cast<std::ptrdiff_t>(high),
                      merged.begin() + static_cast<std::ptrdiff_t>(out));
        }
        std::swap(order, merged);
    }
}

}  // namespace framework
