#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputCheckFixture.h"

namespace {

constexpr std::uint32_t kEn = platform::kLanguageEnglish;
constexpr std::uint32_t kTc = platform::kLanguageTChinese;
constexpr std::uint32_t kJa = platform::kLanguageJapanese;

// The eleven characters no display name may hold in any language.
constexpr std::string_view kForbidden = "\"*,/:;<>?\\|";

}  // namespace

class NameRuleTest : public InputCheckTest {
protected:
    void ExpectDisplayName(const std::vector<RuleCase>& cases) {
        ExpectRule(&CInputCheck::IsValidDisplayName, cases);
    }
    void ExpectSecondName(const std::vector<RuleCase>& cases) {
        ExpectRule(&CInputCheck::IsValidSecondName, cases);
    }
};

TEST_F(NameRuleTest, ForbiddenCharactersFailInEveryLanguage) {
    const std::pair<std::uint32_t, std::uint32_t> locales[] = {{kEn, 1252}, {kTc, 950}, {kJa, 932}};
    for (const auto& [language, codePage] : locales) {
        UseCodePage(codePage);
        const CInputCheck check(language);
        for (char c : kForbidden) {
            const std::string name = std::string("Front") + c + "Desk";
            EXPECT_EQ(check.IsValidDisplayName(name), 0) << name << " in language " << language;
            EXPECT_EQ(check.IsValidSecondName(name), 0) << name << " in language " << language;
        }
        EXPECT_EQ(check.IsValidDisplayName("Front Desk"), 1) << "in language " << language;
    }
}

TEST_F(NameRuleTest, DisplayNameOutsideJapaneseAcceptsAllButForbidden) {
    ExpectDisplayName({
        {kEn, 1252, "", 1},
        {kEn, 1252, "a~b", 1},
        {kEn, 1252, "Caf\xE9 M\xFCller", 1},
        {kEn, 1252, "\xB1\xB2\xB3", 1},
        {kEn, 1252, "a\tb", 1},
        {kEn, 1252,
         "a\x01"
         "b",
         1},
        // Big5 characters whose trail byte is a backslash or a vertical bar.
        {kTc, 950, "\xA5\x5C\xB3\x5C", 1},
        {kTc, 950, "\xA4\x7C", 1},
        {kTc, 950, "\xA5\x5C\\", 0},
        // The same bytes in a single-byte code page are a backslash.
        {kEn, 1252, "\xA5\x5C", 0},
    });
}

TEST_F(NameRuleTest, DisplayNameInJapaneseAllowsNameSetAndHalfWidthKatakana) {
    ExpectDisplayName({
        {kJa, 932, "", 1},
        {kJa, 932, "a\tb", 1},
        {kJa, 932, "(1) !#$%&'+-.=@[]^_`{}", 1},
        {kJa, 932, "\xB1\xB2\xB3", 1},
        {kJa, 932, "Sales \xB1\xB2", 1},
        {kJa, 932, "a~b", 0},
        {kJa, 932, "\xA1", 0},
        {kJa, 932, "\xB1\xA5", 0},
        {kJa, 932, "\x83\x41\x83\x43", 0},
        {kJa, 932,
         "a\x81\x40"
         "b",
         0},
        {kJa, 932, "\x83\x5C", 0},
        {kJa, 932, "Caf\xE9", 0},
        {kJa, 932, "a\x01", 0},
        {kJa, 932, "a\x7F", 0},
    });
}

TEST_F(NameRuleTest, SecondNameAcceptsDoubleByteWithDisplayNameSingles) {
    ExpectSecondName({
        {kJa, 932, "", 1},
        {kJa, 932, "Front Desk", 1},
        {kJa, 932, "\x83\x41\x83\x43", 1},
        {kJa, 932, "(\x83\x41\x83\x43)", 1},
        {kJa, 932, "\x83\x41\xB1", 1},
        {kJa, 932, "\x81\x40", 1},
        // Trail bytes equal to a backslash and a vertical bar belong to their characters.
        {kJa, 932, "\x83\x5C", 1},
        {kJa, 932, "\x81\x7C", 1},
        {kJa, 932, "\x83\x41?", 0},
        {kJa, 932, "\x83\x5C\\", 0},
        {kJa, 932, "\x83\x41~", 0},
        {kJa, 932, "\x83\x41\xA1", 0},
        {kJa, 932, "a\x81", 0},
    });
}

TEST_F(NameRuleTest, SecondNameHandlesLongTextsWhole) {
    ExpectSecondName({
        {kJa, 932, Repeat("\x83\x41", 200), 1},
        {kJa, 932, Repeat("\x83\x41", 200) + "?", 0},
        {kJa, 932, std::string(130, 'a') + "/", 0},
    });
}

// The single-byte characters kept from a second name are checked as the characters they were:
// in code page 950, 0xA4 before 0x81 0x40 stands alone, and must not pair with the backslash
// that follows once the double-byte character is dropped.
TEST_F(NameRuleTest, SecondNameKeptSinglesDoNotPairUp) {
    ExpectSecondName({
        {kTc, 950, "\xA4\x81\x40\\", 0},
        {kJa, 950, "\xB1\x81\x40\\", 0},
    });
}
