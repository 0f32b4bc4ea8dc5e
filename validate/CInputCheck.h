#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The scanner's character rules for names, mail addresses and host names, and the clean-up of
// full-width spaces that runs before them. Create one for the edition (the interface language
// id), ask, discard. The rules read the process code page; a double-byte character of the code
// page is one character and never matches a single-byte member of a set.
class CInputCheck {
public:
    explicit CInputCheck(std::uint32_t languageId) : m_languageId(languageId) {}

    // Every full-width space (the double-byte character 0x81 0x40) becomes two ASCII spaces.
    static std::string NormalizeSpaces(std::string_view text);

    // 1 when every character is in the mail set, else 0. An empty text passes.
    int IsValidMailChars(std::string_view text) const;
    // 1 when the text holds no forbidden character and, in the Japanese edition, only characters
    // of the name set and half-width katakana; else 0.
    int IsValidDisplayName(std::string_view text) const;
    // 1 when the single-byte characters of the text pass the display-name rule; double-byte
    // characters are all accepted.
    int IsValidSecondName(std::string_view text) const;
    // 1 when every character is tab or a half-width katakana byte (0xA6 to 0xDF), else 0.
    int IsHalfWidthKatakana(std::string_view text) const;
    // 1 when every character is in the host set, else 0.
    int IsValidHostChars(std::string_view text) const;
    // 0 not a dotted address, 1 valid, 2 a part out of range.
    int CheckIpAddress(std::string_view text) const;

private:
    std::uint32_t m_languageId;
};
