#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"

namespace {

// Restores the process code page that the overloads without one read.
class MultiByteTest : public ::testing::Test {
protected:
    void SetUp() override { m_savedCodePage = platform::CodePage(); }
    void TearDown() override { platform::SetCodePage(m_savedCodePage); }

private:
    std::uint32_t m_savedCodePage = 0;
};

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Two texts in a code page and the sign of their comparison.
struct OrderCase {
    std::uint32_t codePage;
    std::string a;
    std::string b;
    int sign;
};

using Compare = int (*)(std::string_view, std::string_view, std::uint32_t);

// Each pair compares with its sign, and with the opposite one the other way round.
void ExpectOrder(Compare compare, std::span<const OrderCase> cases) {
    for (const OrderCase& c : cases) {
        EXPECT_EQ(Sign(compare(c.a, c.b, c.codePage)), c.sign)
            << ::testing::PrintToString(c.a) << " vs " << ::testing::PrintToString(c.b);
        EXPECT_EQ(Sign(compare(c.b, c.a, c.codePage)), -c.sign)
            << ::testing::PrintToString(c.b) << " vs " << ::testing::PrintToString(c.a);
    }
}

}  // namespace

TEST_F(MultiByteTest, LegalDoubleBytesFollowEachCodePagesRanges) {
    struct Case {
        std::uint32_t codePage;
        std::uint16_t value;
        bool legal;
    };
    const Case cases[] = {
        // 932: leads 0x81-0x9F and 0xE0-0xFC; trails 0x40-0x7E and 0x80-0xFC.
        {932, 0x8140, true},
        {932, 0x813F, false},
        {932, 0x817E, true},
        {932, 0x817F, false},
        {932, 0x8180, true},
        {932, 0x81FC, true},
        {932, 0x81FD, false},
        {932, 0x8040, false},
        {932, 0x9F40, true},
        {932, 0xA040, false},
        {932, 0xB140, false},
        {932, 0xDF40, false},
        {932, 0xE040, true},
        {932, 0xFC40, true},
        {932, 0xFD40, false},
        {932, 0xFCFC, true},
        // 936: leads 0x81-0xFE; trails 0x40-0x7E and 0x80-0xFE.
        {936, 0x8140, true},
        {936, 0x8040, false},
        {936, 0xFE40, true},
        {936, 0xFF40, false},
        {936, 0x813F, false},
        {936, 0x817F, false},
        {936, 0x8180, true},
        {936, 0x81FE, true},
        {936, 0x81FF, false},
        // 949: leads 0x81-0xFE; trails 0x41-0x5A, 0x61-0x7A and 0x81-0xFE.
        {949, 0x8141, true},
        {949, 0x8140, false},
        {949, 0x815A, true},
        {949, 0x815B, false},
        {949, 0x8160, false},
        {949, 0x8161, true},
        {949, 0x817A, true},
        {949, 0x817B, false},
        {949, 0x8180, false},
        {949, 0x8181, true},
        {949, 0x81FE, true},
        {949, 0x81FF, false},
        {949, 0x8041, false},
        {949, 0xFE41, true},
        {949, 0xFF41, false},
        // 950: leads 0x81-0xFE; trails 0x40-0x7E and 0xA1-0xFE.
        {950, 0x8140, true},
        {950, 0x817E, true},
        {950, 0x817F, false},
        {950, 0x81A0, false},
        {950, 0x81A1, true},
        {950, 0x81FE, true},
        {950, 0x81FF, false},
        {950, 0x8040, false},
        {950, 0xFE40, true},
        {950, 0xFF40, false},
        {950, 0xA55C, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsLegalDoubleByte(c.value, c.codePage), c.legal)
            << std::hex << "0x" << c.value << " in code page " << std::dec << c.codePage;
    }
}

TEST_F(MultiByteTest, SingleByteCodePagesHaveNoDoubleBytes) {
    for (std::uint32_t codePage : {932u, 936u, 949u, 950u}) {
        EXPECT_TRUE(platform::IsDoubleByteCodePage(codePage)) << codePage;
    }
    for (std::uint32_t codePage : {1252u, 1250u, 437u, 65001u, 0u}) {
        EXPECT_FALSE(platform::IsDoubleByteCodePage(codePage)) << codePage;
        for (std::uint16_t value : {0x8140, 0x82A0, 0xE040, 0xFEFE}) {
            EXPECT_FALSE(platform::IsLegalDoubleByte(value, codePage)) << codePage;
        }
        EXPECT_EQ(platform::CharLengthAt("\x82\xA0", 0, codePage), 1u) << codePage;
    }
}

TEST_F(MultiByteTest, CharLengthAtFormsPairsOnlyFromALegalLeadAndTrail) {
    struct Case {
        std::uint32_t codePage;
        std::string text;
        std::size_t pos;
        std::size_t length;
    };
    const Case cases[] = {
        {932, "\x82\xA0", 0, 2},  {932, "\x83\x5C", 0, 2},
        {932, "a\x82\xA0", 1, 2}, {932, "a\x82", 1, 1},  // lead byte with nothing after it
        {932, "\x82 ", 0, 1},                            // lead byte before an illegal trail
        {932, "\xB1\xB2", 0, 1},                         // half-width katakana are single bytes
        {932, "\x82\xA0", 1, 1},  {950, "\xA4\x81", 0, 1},
        {950, "\xA4\x40", 0, 2},  {949, "\xB0\x5C", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CharLengthAt(c.text, c.pos, c.codePage), c.length)
            << ::testing::PrintToString(c.text) << " at " << c.pos << " in " << c.codePage;
    }
}

TEST_F(MultiByteTest, OverloadsWithoutCodePageReadTheProcessCodePage) {
    platform::SetCodePage(932);
    EXPECT_EQ(platform::CharLengthAt("\x82\xA0", 0), 2u);
    EXPECT_LT(platform::MbsCmp("\xB1", "\x82\xA0"), 0);
    EXPECT_NE(platform::MbsICmp("\x83\x41", "\x83\x61"), 0);

    platform::SetCodePage(1252);
    EXPECT_EQ(platform::CharLengthAt("\x82\xA0", 0), 1u);
    EXPECT_GT(platform::MbsCmp("\xB1", "\x82\xA0"), 0);
}

TEST_F(MultiByteTest, MbsCmpOrdersByCharacterValue) {
    const OrderCase cases[] = {
        {932, "abc", "abc", 0},
        {932, "abc", "abd", -1},
        {932, "ab", "abc", -1},
        {932, "", "", 0},
        {932, "", "a", -1},
        {932, "A", "a", -1},
        // A double-byte character is its 16-bit value, so it sorts after every single byte,
        // half-width katakana included, although its lead byte is smaller.
        {932, "\xB1", "\x82\xA0", -1},
        {932, "\xDF", "\x81\x40", -1},
        {932, "a", "\x82\xA0", -1},
        {932, "\x82\xA0", "\x82\xA2", -1},
        {932,
         "\x82\xA0"
         "a",
         "\x82\xA0"
         "b",
         -1},
        {932, "\x82\xA0", "\x82\xA0", 0},
        // Bytes compare unsigned.
        {1252, "\xE9", "e", 1},
        {1252, "\xB1", "\x82\xA0", 1},
    };
    ExpectOrder(platform::MbsCmp, cases);
}

TEST_F(MultiByteTest, MbsICmpFoldsEveryLetterOfTheCodePage) {
    const OrderCase cases[] = {
        {1252, "ABC", "abc", 0},
        {1252, "Front Desk", "FRONT DESK", 0},
        {1252, "a", "B", -1},
        // Letters fold to lower case, so the signs between "Z" and "a" sort before letters.
        {1252, "_", "A", -1},
        {1252, "[", "a", -1},
        {1252, "Z", "[", 1},
        // The letters beyond ASCII fold as the list's search folds them.
        {1252, "\xC9", "\xE9", 0},
        {1252, "\xC9", "f", 1},
        {932, "\x82\x60", "\x82\x81", 0},
        // Bytes of a double-byte character never fold, even when they look like letters.
        {932, "\x83\x41", "\x83\x61", -1},
        {932,
         "\x82\xA0"
         "A",
         "\x82\xA0"
         "a",
         0},
        {932,
         "\xB1"
         "A",
         "\xB1"
         "a",
         0},
    };
    ExpectOrder(platform::MbsICmp, cases);
}
