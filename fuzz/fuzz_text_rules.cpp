// Runs every character rule and the display decoding on arbitrary bytes, in the Japanese and
// other editions and in a single- and a double-byte code page.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSandbox.h"
#include "platform/CodePageText.h"
#include "platform/ProcessLocale.h"
#include "validate/CInputCheck.h"

namespace {

constexpr std::uint32_t kLanguages[] = {platform::kLanguageEnglish, platform::kLanguageJapanese};
constexpr std::uint32_t kCodePages[] = {1252, 932};

bool IsFlag(int result) {
    return result == 0 || result == 1;
}

void CheckRules(std::string_view text, std::uint32_t languageId) {
    const CInputCheck check(languageId);
    const std::string normalized = check.NormalizeSpaces(text);
    fuzz::Require(normalized.size() >= text.size(), "NormalizeSpaces never drops bytes");
    fuzz::Require(check.NormalizeSpaces(normalized) == normalized,
                  "NormalizeSpaces leaves its own result alone");
    fuzz::Require(IsFlag(check.IsValidMailChars(text)), "IsValidMailChars answers 0 or 1");
    fuzz::Require(IsFlag(check.IsValidDisplayName(text)), "IsValidDisplayName answers 0 or 1");
    fuzz::Require(IsFlag(check.IsValidSecondName(text)), "IsValidSecondName answers 0 or 1");
    fuzz::Require(IsFlag(check.IsHalfWidthKatakana(text)), "IsHalfWidthKatakana answers 0 or 1");
    fuzz::Require(IsFlag(check.IsValidHostChars(text)), "IsValidHostChars answers 0 or 1");
    const int ip = check.CheckIpAddress(text);
    fuzz::Require(ip >= 0 && ip <= 2, "CheckIpAddress answers 0, 1 or 2");
}

void CheckDecoding(std::string_view text, std::uint32_t codePage) {
    bool ok = false;
    const QString shown = platform::DecodeForDisplay(text, codePage, &ok);
    const auto decoded = platform::DecodeCodePage(text, codePage);
    fuzz::Require(ok == decoded.has_value(), "display and strict decoding agree on bad bytes");
    fuzz::Require(!ok || shown == *decoded, "clean text shows as it decodes");
    fuzz::Require(text.empty() || !shown.isEmpty(), "no text shows as nothing");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::EnterSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::uint32_t languageId : kLanguages) {
        for (std::uint32_t codePage : kCodePages) {
            platform::SetCodePage(codePage);
            CheckRules(text, languageId);
        }
    }
    for (std::uint32_t codePage : kCodePages) {
        CheckDecoding(text, codePage);
    }
    return 0;
}
