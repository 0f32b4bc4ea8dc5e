#include "platform/ProcessLocale.h"

namespace platform {
namespace {
std::uint32_t g_codePage = 1252;
}  // namespace

std::uint32_t CodePage() {
    return g_codePage;
}
void SetCodePage(std::uint32_t codePage) {
    g_codePage = codePage;
}

std::uint32_t DefaultCodePageFor(std::uint32_t languageId) {
    switch (languageId) {
        case kLanguageJapanese:
            return 932;
        case kLanguageTChinese:
            return 950;
        default:
            return 1252;
    }
}

bool IsSupportedLanguage(std::uint32_t languageId) {
    switch (languageId) {
        case kLanguageEnglish:
        case kLanguageTChinese:
        case kLanguageGerman:
        case kLanguageSpanish:
        case kLanguageFrench:
        case kLanguageItalian:
        case kLanguageJapanese:
            return true;
        default:
            return false;
    }
}

}  // namespace platform
