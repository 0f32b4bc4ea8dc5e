#include <string>

#include <gtest/gtest.h>

#include "platform/NameFolding.h"

namespace {

TEST(NameFoldingTest, FoldsTheLettersEachCodePageHoldsInBothCases) {
    struct Case {
        const char* what;
        std::string a;
        std::string b;
        std::uint32_t codePage;
        bool same;
    } const cases[] = {
        {"ASCII letters", "Office", "OFFICE", 1252, true},
        {"ASCII differs", "Office", "Offices", 1252, false},
        {"accented letters of 1252", "\xC9mile", "\xE9mile", 1252, true},
        {"accented letters of 1250",
         "\xA3\xF3"
         "d\xBA",
         "\xB3\xD3"
         "D\xAA",
         1250, true},
        {"different accents stay apart", "\xC9mile", "\xE8mile", 1252, false},
        {"full-width letters of 932", "\x82\x60", "\x82\x81", 932, true},
        {"kana have no case", "\x82\xA0", "\x82\xA2", 932, false},
        // A trail byte that reads as an ASCII letter is no letter of its own.
        {"trail bytes are not folded", "\x83\x41", "\x83\x61", 932, false},
        {"bytes that do not decode never match others", "\x81", "\x80", 932, false},
        {"the same undecodable bytes match", "\xFF", "\xFF", 932, true},
        {"Greek final sigma is a sigma", "\xD3\xE1", "\xF2\xC1", 1253, true},
        {"Cyrillic of 1251", "\xCE\xF4\xE8\xF1", "\xEE\xD4\xC8\xD1", 1251, true},
        {"full-width Cyrillic of 932", "\x84\x40", "\x84\x70", 932, true},
        {"a full-width letter is not its ASCII twin", "\x82\x60", "A", 932, false},
        {"ASCII of a code page that cannot be converted", "Office", "oFFICE", 12345, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::SameNameIgnoringCase(c.a, c.b, c.codePage), c.same) << c.what;
    }
}

// The table is what the group table hashes its member names by and what the comparisons order
// by: every character of one folding must come out as the same value, the lower-case one.
TEST(NameFoldingTest, FoldsEachCharacterToItsLowerCaseValue) {
    struct Case {
        std::uint32_t codePage;
        std::uint16_t character;
        std::uint16_t folded;
    } const cases[] = {
        {1252, 'A', 'a'},      {1252, 'a', 'a'},      {1252, '[', '['},
        {1252, 0xC9, 0xE9},    {1252, 0xE9, 0xE9},    {1252, 0x8A, 0x9A},  // Š, š
        {1253, 0xD3, 0xF3},    {1253, 0xF2, 0xF3},    {1253, 0xF3, 0xF3},  // Σ, ς, σ
        {932, 0x8260, 0x8281}, {932, 0x8281, 0x8281}, {932, 0x82A0, 0x82A0},
        {932, 0xB1, 0xB1},     {932, 'Z', 'z'},       {12345, 'Q', 'q'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::NameFolding::Of(c.codePage).Fold(c.character), c.folded)
            << c.codePage << " " << std::hex << c.character;
    }
}

}  // namespace
