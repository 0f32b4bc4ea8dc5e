#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The locale-aware text order of the destination list: the mapping of one byte to its plain form
// (accents removed, symbols dropped) and the collation that ignores letter case. A sort locale is
// a Windows language id: primary language in the low 10 bits, sublanguage above them.
namespace platform {

// The sort locale for an interface language: on a Central European system (code page 1250) the
// user's own language, since the interface language tells nothing of the letters in use there;
// otherwise the interface language's primary language with the default sublanguage.
std::uint32_t SortLocaleFor(std::uint32_t languageId, std::uint32_t codePage);

// The byte, read as a text of one character in the code page, with non-spacing marks removed
// (a letter with an accent becomes its base letter) and symbols dropped (punctuation, symbols
// and white space map to nothing), written back into the code page. Empty when nothing is left:
// a symbol, NUL, a lead byte of a double-byte code page (no character on its own), a byte the
// code page does not define, or a result the code page cannot write.
std::string MapSortByte(unsigned char byte, std::uint32_t sortLocale, std::uint32_t codePage);

// The mapping of all 256 bytes, built once per (sort locale, code page) and kept for the life of
// the process, so that a comparison that maps every byte it looks at costs no conversion. The
// reference stays valid; safe to use from several threads.
using SortByteTable = std::array<std::string, 256>;
const SortByteTable& SortByteTableFor(std::uint32_t sortLocale, std::uint32_t codePage);

// Collation of two texts of the code page in the sort locale's language, letter case ignored;
// accents and punctuation still count. Bytes that do not decode take part as U+FFFD. Result < 0,
// 0 or > 0 like strcmp. A sort locale without a language of its own collates as English (United
// States).
int MbsICollate(std::string_view a, std::string_view b, std::uint32_t sortLocale,
                std::uint32_t codePage);

// MbsICollate for many comparisons among the same texts, as a sort makes: each text is decoded and
// turned into a collation key once, and a comparison of two keys costs a comparison of bytes.
// Compare(i, j) is MbsICollate of the i-th and j-th texts added, exactly.
class CollationKeys {
public:
    CollationKeys(std::uint32_t sortLocale, std::uint32_t codePage);
    ~CollationKeys();
    CollationKeys(const CollationKeys&) = delete;
    CollationKeys& operator=(const CollationKeys&) = delete;

    void Reserve(std::size_t count);
    void Add(std::string_view text);
    std::size_t Size() const { return m_empty.size(); }
    // -1, 0 or 1.
    int Compare(std::size_t i, std::size_t j) const;

private:
    struct Keys;

    std::uint32_t m_codePage;
    std::unique_ptr<Keys> m_keys;
    // The collator puts an empty text before every other one, whatever the other one's key.
    std::vector<bool> m_empty;
};

}  // namespace platform
