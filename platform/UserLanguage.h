#pragma once

#include <cstdint>
#include <string_view>

// The user's own language as a Windows language id: primary language in the low 10 bits,
// sublanguage (mostly the country) above them. Read from the locale environment the way the C
// library picks the message language: the first non-empty of LC_ALL, LC_MESSAGES and LANG.
namespace platform {

constexpr std::uint16_t kLangIdEnglishUs = 0x0409;

// The id of the environment's locale; "C", "POSIX", no locale at all and a language missing from
// the table give English (United States).
std::uint16_t GetUserDefaultLangID();

// The id of one locale name, "language[_TERRITORY][.codeset][@modifier]" (a '-' may stand for
// the '_'); letter case does not matter.
std::uint16_t LangIdFromLocaleName(std::string_view locale);

constexpr std::uint16_t PrimaryLanguageId(std::uint16_t langId) {
    return langId & 0x03FFu;
}

}  // namespace platform
