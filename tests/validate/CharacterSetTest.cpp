#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputCheckFixture.h"

namespace {

constexpr std::uint32_t kEn = platform::kLanguageEnglish;
constexpr std::uint32_t kJa = platform::kLanguageJapanese;

}  // namespace

class CharacterSetTest : public InputCheckTest {};

TEST_F(CharacterSetTest, MailCharsAcceptOnlyTheMailSet) {
    using namespace std::string_literals;
    ExpectRule(&CInputCheck::IsValidMailChars,
               {
                   {kEn, 1252, "john.doe-1_x@example.com", 1},
                   {kEn, 1252, "#$%&'*+-./=@[]^_`{}", 1},
                   {kEn, 1252, "Front Desk", 1},
                   {kEn, 1252, "a\tb", 1},
                   {kEn, 1252, "", 1},
                   {kEn, 1252, "a!b", 0},
                   {kEn, 1252, "a,b", 0},
                   {kEn, 1252, "a\"b", 0},
                   {kEn, 1252, "(a)", 0},
                   {kEn, 1252, "a:b;c", 0},
                   {kEn, 1252, "<a>", 0},
                   {kEn, 1252, "a?b", 0},
                   {kEn, 1252, "a\\b", 0},
                   {kEn, 1252, "a|b", 0},
                   {kEn, 1252, "a~b", 0},
                   {kEn, 1252, "a\x01", 0},
                   {kEn, 1252, "a\x7F", 0},
                   {kEn, 1252, "a\0b"s, 0},
                   {kEn, 1252, "caf\xE9", 0},
                   // Double-byte characters whose trail byte is a mail-set member ("`", "@", "A").
                   {kJa, 932, "\x82\x60", 0},
                   {kJa, 932, "a\x81\x40", 0},
                   {kJa, 932,
                    "a\x83\x41"
                    "b",
                    0},
                   {kJa, 932, "a\x81", 0},
               });
}

TEST_F(CharacterSetTest, HostCharsAcceptOnlyTheHostSet) {
    ExpectRule(&CInputCheck::IsValidHostChars,
               {
                   {kEn, 1252, "scan-host_01.example.local", 1},
                   {kEn, 1252, "192.168.0.10", 1},
                   {kEn, 1252, "a b\tc", 1},
                   {kEn, 1252, "", 1},
                   {kEn, 1252, "a@b", 0},
                   {kEn, 1252, "a/b", 0},
                   {kEn, 1252, "\\\\server", 0},
                   {kEn, 1252, "fe80::1", 0},
                   {kEn, 1252, "a,b", 0},
                   {kEn, 1252, "a+b", 0},
                   {kEn, 1252, "a#b", 0},
                   {kEn, 1252, "a~b", 0},
                   {kEn, 1252, "h\xF6st", 0},
                   // Trail bytes "A", "_" and "O" of double-byte characters are not host letters.
                   {kJa, 932, "\x83\x41", 0},
                   {kJa, 932, "a\x81\x5F", 0},
                   {kJa, 932, "\x82\x4F", 0},
               });
}

TEST_F(CharacterSetTest, HalfWidthKatakanaAreTheBytesA6ToDF) {
    std::vector<RuleCase> cases;
    for (unsigned b = 0xA6; b <= 0xDF; ++b) {
        cases.push_back({kJa, 932, std::string(1, static_cast<char>(b)), 1});
    }
    // The punctuation bytes below the letters are not katakana.
    for (unsigned b = 0xA1; b <= 0xA5; ++b) {
        cases.push_back({kJa, 932, std::string(1, static_cast<char>(b)), 0});
    }
    cases.insert(cases.end(), {
                                  {kJa, 932, "\t", 1},
                                  {kJa, 932, "\xB1\t\xDD", 1},
                                  {kJa, 932, "", 1},
                                  {kJa, 932,
                                   "\xB1"
                                   "a",
                                   0},
                                  {kJa, 932, "\xA0", 0},
                                  {kJa, 932, "\xE0", 0},
                                  // A double-byte character with a katakana byte as its trail.
                                  {kJa, 932, "\x83\xB1", 0},
                                  {kJa, 932, "\xB1\x83\xB1", 0},
                                  // Outside code page 932 the bytes keep their meaning.
                                  {kEn, 1252, "\xB1\xDF", 1},
                              });
    ExpectRule(&CInputCheck::IsHalfWidthKatakana, cases);
}
