#include "platform/UserLanguage.h"

#include <cstdlib>
#include <string>

namespace platform {
namespace {

struct LanguageEntry {
    const char* language;   // ISO 639 code, lower case
    const char* territory;  // ISO 3166 code, upper case; nullptr for the language's default
    std::uint16_t id;
};

// The language's usual country; the few territories that name a language of their own (Chinese
// script, British English, European Portuguese) come before it.
constexpr LanguageEntry kLanguages[] = {
    {"ar", nullptr, 0x0401}, {"bg", nullptr, 0x0402},
    {"ca", nullptr, 0x0403}, {"zh", "TW", 0x0404},
    {"zh", "HK", 0x0404},  // Traditional Chinese, as in Taiwan
    {"zh", nullptr, 0x0804}, {"cs", nullptr, 0x0405},
    {"da", nullptr, 0x0406}, {"de", nullptr, 0x0407},
    {"el", nullptr, 0x0408}, {"en", "GB", 0x0809},
    {"en", nullptr, 0x0409}, {"es", nullptr, 0x0C0A},  // Spain, modern sort
    {"fi", nullptr, 0x040B}, {"fr", nullptr, 0x040C},
    {"he", nullptr, 0x040D}, {"iw", nullptr, 0x040D},  // the old code for Hebrew
    {"hu", nullptr, 0x040E}, {"is", nullptr, 0x040F},
    {"it", nullptr, 0x0410}, {"ja", nullptr, 0x0411},
    {"ko", nullptr, 0x0412}, {"nl", nullptr, 0x0413},
    {"nb", nullptr, 0x0414}, {"no", nullptr, 0x0414},
    {"nn", nullptr, 0x0814}, {"pl", nullptr, 0x0415},
    {"pt", "PT", 0x0816},    {"pt", nullptr, 0x0416},  // Brazil
    {"ro", nullptr, 0x0418}, {"ru", nullptr, 0x0419},
    {"hr", nullptr, 0x041A}, {"sr", nullptr, 0x0C1A},
    {"sk", nullptr, 0x041B}, {"sq", nullptr, 0x041C},
    {"sv", nullptr, 0x041D}, {"th", nullptr, 0x041E},
    {"tr", nullptr, 0x041F}, {"ur", nullptr, 0x0420},
    {"id", nullptr, 0x0421}, {"in", nullptr, 0x0421},  // the old code for Indonesian
    {"uk", nullptr, 0x0422}, {"be", nullptr, 0x0423},
    {"sl", nullptr, 0x0424}, {"et", nullptr, 0x0425},
    {"lv", nullptr, 0x0426}, {"lt", nullptr, 0x0427},
    {"fa", nullptr, 0x0429}, {"vi", nullptr, 0x042A},
    {"hy", nullptr, 0x042B}, {"eu", nullptr, 0x042D},
    {"mk", nullptr, 0x042F}, {"af", nullptr, 0x0436},
    {"ka", nullptr, 0x0437}, {"hi", nullptr, 0x0439},
    {"mt", nullptr, 0x043A}, {"ga", nullptr, 0x083C},
    {"ms", nullptr, 0x043E}, {"kk", nullptr, 0x043F},
    {"sw", nullptr, 0x0441}, {"bn", nullptr, 0x0445},
    {"ta", nullptr, 0x0449}, {"cy", nullptr, 0x0452},
    {"gl", nullptr, 0x0456},
};

std::string Folded(std::string_view text, bool upper) {
    std::string folded(text);
    for (char& c : folded) {
        if (upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

}  // namespace

std::uint16_t LangIdFromLocaleName(std::string_view locale) {
    const std::string_view::size_type end = locale.find_first_of(".@");
    const std::string_view name = locale.substr(0, end);
    const std::string_view::size_type split = name.find_first_of("_-");
    const std::string language = Folded(name.substr(0, split), false);
    const std::string territory =
        split == std::string_view::npos ? std::string() : Folded(name.substr(split + 1), true);
    for (const LanguageEntry& entry : kLanguages) {
        if (language == entry.language &&
            (entry.territory == nullptr || territory == entry.territory)) {
            return entry.id;
        }
    }
    return kLangIdEnglishUs;  // also "C" and "POSIX", which no entry names
}

std::uint16_t GetUserDefaultLangID() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != 0) {
            return LangIdFromLocaleName(value);
        }
    }
    return kLangIdEnglishUs;
}

}  // namespace platform
