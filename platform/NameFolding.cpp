#include "platform/NameFolding.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>

#include <QString>

#include "platform/CodePageText.h"
#include "platform/MultiByte.h"

namespace platform {
namespace {

struct Folding {
    std::vector<std::uint16_t> characters;
    std::optional<std::uint16_t> lowerCase;  // the character that is its own folding
};

}  // namespace

NameFolding::NameFolding(std::uint32_t codePage) {
    const bool doubleByte = IsDoubleByteCodePage(codePage);
    m_table.resize(doubleByte ? 0x10000 : 0x100);
    std::iota(m_table.begin(), m_table.end(), std::uint16_t{0});
    // ASCII folds even where the code page cannot be converted.
    for (std::uint16_t c = 'A'; c <= 'Z'; ++c) {
        m_table[c] = static_cast<std::uint16_t>(c + ('a' - 'A'));
    }

    // Every character of the code page by its folding; a character alone in its folding stays
    // itself.
    std::map<std::u16string, Folding> foldings;
    const auto consider = [&](std::uint16_t value, std::string_view bytes) {
        const std::optional<QString> text = DecodeCodePage(bytes, codePage);
        if (!text || text->isEmpty()) {
            return;
        }
        const QString folded = text->toCaseFolded();
        Folding& folding = foldings[folded.toStdU16String()];
        folding.characters.push_back(value);
        if (folded == *text && !folding.lowerCase) {
            folding.lowerCase = value;
        }
    };
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        const char c = static_cast<char>(byte);
        consider(static_cast<std::uint16_t>(byte), std::string_view(&c, 1));
    }
    if (doubleByte) {
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                const auto value = static_cast<std::uint16_t>(lead << 8 | trail);
                if (IsLegalDoubleByte(value, codePage)) {
                    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                    consider(value, std::string_view(bytes, 2));
                }
            }
        }
    }
    for (const auto& [folded, folding] : foldings) {
        if (folding.characters.size() < 2) {
            continue;
        }
        const std::uint16_t canonical = folding.lowerCase.value_or(
            *std::min_element(folding.characters.begin(), folding.characters.end()));
        for (const std::uint16_t c : folding.characters) {
            m_table[c] = canonical;
        }
    }
}

const NameFolding& NameFolding::Of(std::uint32_t codePage) {
    // A process uses one code page, two at most: the last one asked for is remembered per thread.
    thread_local const NameFolding* last = nullptr;
    thread_local std::uint32_t lastCodePage = 0;
    if (last != nullptr && lastCodePage == codePage) {
        return *last;
    }
    static std::mutex mutex;
    // Never destroyed: a comparison made while the process ends still finds its table.
    static auto* made = new std::map<std::uint32_t, std::unique_ptr<NameFolding>>;
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<NameFolding>& folding = (*made)[codePage];
    if (!folding) {
        folding.reset(new NameFolding(codePage));
    }
    last = folding.get();
    lastCodePage = codePage;
    return *folding;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b, std::uint32_t codePage) {
    return MbsICmp(a, b, codePage) == 0;
}

}  // namespace platform
