#include "book/UniqueName.h"

#include "book/AddressEntry.h"
#include "platform/MultiByte.h"

#include <string>

namespace book {

std::string CutToBytes(std::string_view text, std::size_t maxBytes, std::uint32_t codePage) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + platform::CharLengthAt(text, end, codePage);
        if (next > maxBytes) {
            break;
        }
        end = next;
    }
    return std::string(text.substr(0, end));
}

std::string MakeUniqueName(std::string_view base,
                           const std::function<bool(std::string_view)>& isTaken,
                           std::uint32_t codePage, int& counter, int firstSuffix) {
    counter = firstSuffix - 1;
    for (;;) {
        ++counter;
        const std::string suffix = "(" + std::to_string(counter) + ")";
        std::string candidate;
        if (base.size() + suffix.size() <= kMaxNameBytes) {
            candidate = std::string(base) + suffix;
        } else {
            // A suffix longer than a whole name cannot happen before the list is exhausted, but
            // the cut must never underflow.
            const std::size_t room =
                suffix.size() < kMaxNameBytes ? kMaxNameBytes - suffix.size() : 0;
            candidate = CutToBytes(base, room, codePage) + suffix;
        }
        if (!isTaken(candidate)) {
            return candidate;
        }
    }
}

}  // namespace book
