#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// The one rule by which two names are the same name when letter case is ignored, wherever the
// book decides membership or uniqueness (the list's search, the editors, the group table):
// two characters of the code page are the same when their Unicode simple case foldings are the
// same. That covers ASCII and every other letter the code page holds in both cases (É and é in
// 1252, Ａ and ａ in 932). A byte that does not decode is a character of its own, and the bytes
// of a double-byte character are never folded one by one.
class NameFolding {
public:
    // The folding of the code page, made on first use and kept for the life of the process.
    static const NameFolding& Of(std::uint32_t codePage);

    // The value a character (a byte, or lead << 8 | trail of a double-byte character) compares
    // as: the same for every character of one folding, the lower-case letter where the code page
    // holds it, and ASCII letters fold to their lower case.
    std::uint16_t Fold(std::uint16_t character) const {
        return character < m_table.size() ? m_table[character] : character;
    }

private:
    explicit NameFolding(std::uint32_t codePage);

    std::vector<std::uint16_t> m_table;  // by character value
};

// Whether the two texts of the code page are one name under that rule.
bool SameNameIgnoringCase(std::string_view a, std::string_view b, std::uint32_t codePage);

}  // namespace platform
