#include "app/LanguageSetting.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/CodePageText.h"
#include "platform/MachineSettings.h"
#include "platform/ProcessLocale.h"
#include "platform/UserLanguage.h"

namespace {

struct LanguageName {
    const char* name;
    std::uint32_t id;
};

// In the order the names are tried.
constexpr LanguageName kLanguages[] = {
    {"English", platform::kLanguageEnglish},   {"Japanese", platform::kLanguageJapanese},
    {"French", platform::kLanguageFrench},     {"German", platform::kLanguageGerman},
    {"Spanish", platform::kLanguageSpanish},   {"Italian", platform::kLanguageItalian},
    {"TChinese", platform::kLanguageTChinese},
};

// ASCII letters only: Unicode folding would take "Japaneſe" (long s) for "Japanese".
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::uint32_t LanguageIdFromName(const std::string& name) {
    for (const LanguageName& language : kLanguages) {
        if (SameNameIgnoringCase(name, language.name)) {
            return language.id;
        }
    }
    return platform::kLanguageEnglish;
}

std::string LanguageNameForPrimary(unsigned primaryLanguage) {
    switch (primaryLanguage) {
        case 4:
            return "TChinese";
        case 7:
            return "German";
        case 10:
            return "Spanish";
        case 12:
            return "French";
        case 16:
            return "Italian";
        case 17:
            return "Japanese";
        default:
            return "English";
    }
}

int GetLanguageSetting(std::uint32_t& languageId) {
    std::string name;
    int found = 0;
    if (!platform::MachineSettingsOpen()) {
        name = LanguageNameForPrimary(platform::GetUserDefaultLangID() & 0xFFu);
        found = 1;
    } else if (std::optional<std::string> value = platform::ReadMachineSetting("Language")) {
        name = *value;
        found = 1;
    }
    languageId = LanguageIdFromName(name);
    return found;
}

bool IsAnsiCodePage(std::uint32_t codePage) {
    constexpr std::uint32_t kAnsiCodePages[] = {874,  932,  936,  949,  950,  1250, 1251,
                                                1252, 1253, 1254, 1255, 1256, 1257, 1258};
    return std::find(std::begin(kAnsiCodePages), std::end(kAnsiCodePages), codePage) !=
               std::end(kAnsiCodePages) &&
           platform::IsKnownCodePage(codePage);
}

std::uint32_t GetCodePageSetting(std::uint32_t languageId) {
    if (std::optional<std::string> value = platform::ReadMachineSetting("CodePage")) {
        const std::string_view text = *value;
        std::uint32_t codePage = 0;
        // Digits only: "1250x" or " 1250" is a typing error, not a code page.
        const bool digits =
            !text.empty() && text.size() <= 5 &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) {
            for (const char c : text) {
                codePage = codePage * 10 + static_cast<std::uint32_t>(c - '0');
            }
            if (IsAnsiCodePage(codePage)) {
                return codePage;
            }
        }
    }
    return platform::DefaultCodePageFor(languageId);
}

int GetInstallPath(std::string& path) {
    std::optional<std::string> value = platform::ReadMachineSetting("InstallPath");
    if (!value) {
        return 0;
    }
    path = *value;
    return 1;
}
