#pragma once

#include <cstdint>

// The interface languages, and the ANSI code page of the process. The application sets the code
// page once at start-up from the language; the controls and the text rules read it from here. The
// language itself is handed down as an argument (the edition), never read from a global.
namespace platform {

constexpr std::uint32_t kLanguageEnglish = 1033;
constexpr std::uint32_t kLanguageTChinese = 1028;
constexpr std::uint32_t kLanguageGerman = 1031;
constexpr std::uint32_t kLanguageSpanish = 1034;
constexpr std::uint32_t kLanguageFrench = 1036;
constexpr std::uint32_t kLanguageItalian = 1040;
constexpr std::uint32_t kLanguageJapanese = 1041;

std::uint32_t CodePage();
void SetCodePage(std::uint32_t codePage);

// The ANSI code page a system set to this interface language runs with.
std::uint32_t DefaultCodePageFor(std::uint32_t languageId);

// One of the seven interface languages the program ships.
bool IsSupportedLanguage(std::uint32_t languageId);

}  // namespace platform
