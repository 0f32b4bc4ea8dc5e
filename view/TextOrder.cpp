#include "view/TextOrder.h"

#include <algorithm>

#include "platform/SortCollation.h"

namespace {

bool IsSpecial(const std::string& mapped) {
    return mapped.empty() || static_cast<unsigned char>(mapped.front()) >= 0x80;
}

unsigned char FoldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

int Sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

}  // namespace

int CompareTexts(std::string_view a, std::string_view b, std::uint32_t sortLocale,
                 std::uint32_t codePage) {
    const platform::SortByteTable& table = platform::SortByteTableFor(sortLocale, codePage);
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto rawA = static_cast<unsigned char>(a[i]);
        const auto rawB = static_cast<unsigned char>(b[i]);
        const std::string& mapA = table[rawA];
        const std::string& mapB = table[rawB];
        const bool specialA = IsSpecial(mapA);
        const bool specialB = IsSpecial(mapB);
        if (specialA != specialB) {
            return specialA ? -1 : 1;
        }
        if (!specialA) {
            const unsigned char firstA = FoldAscii(static_cast<unsigned char>(mapA.front()));
            const unsigned char firstB = FoldAscii(static_cast<unsigned char>(mapB.front()));
            if (firstA != firstB) {
                return firstA < firstB ? -1 : 1;
            }
            if (const int mapped = Sign(mapA.compare(mapB)); mapped != 0) {
                return mapped;
            }
        }
        if (rawA != rawB) {
            return rawA < rawB ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}
