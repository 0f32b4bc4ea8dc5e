#include <string>

#include <gtest/gtest.h>

#include "InputCheckFixture.h"

namespace {

struct NormalizeCase {
    const char* what;
    std::uint32_t codePage;
    std::string text;
    std::string expected;
};

}  // namespace

TEST_F(InputCheckTest, NormalizeSpacesReplacesWholeFullWidthSpacesOnly) {
    using namespace std::string_literals;
    const NormalizeCase cases[] = {
        {"between two words", 932,
         "Front\x81\x40"
         "Desk",
         "Front  Desk"},
        {"at both ends and doubled", 932,
         "\x81\x40"
         "a\x81\x40\x81\x40",
         "  a    "},
        {"plain text", 932, "Sales Team 7", "Sales Team 7"},
        {"other double-byte characters", 932, "\x83\x41\x83\x43\x81\x41",
         "\x83\x41\x83\x43\x81\x41"},
        // 0x82 0x81 is one character; the 0x40 after it is "@", not the second half of a space.
        {"0x81 0x40 straddling two characters", 932, "\x82\x81\x40", "\x82\x81\x40"},
        {"lone lead byte at the end", 932, "ab\x81", "ab\x81"},
        {"NUL byte before a space", 932, "a\0\x81\x40"s, "a\0  "s},
        {"single-byte code page has no full-width space", 1252,
         "a\x81\x40"
         "b",
         "a\x81\x40"
         "b"},
        {"empty", 932, "", ""},
    };
    for (const NormalizeCase& c : cases) {
        UseCodePage(c.codePage);
        EXPECT_EQ(m_check.NormalizeSpaces(c.text), c.expected) << c.what;
    }
}

TEST_F(InputCheckTest, NormalizeSpacesHandlesLongTextsWhole) {
    UseCodePage(932);
    EXPECT_EQ(m_check.NormalizeSpaces(Repeat("\x81\x40", 150)), std::string(300, ' '));

    const std::string head(200, 'a');
    EXPECT_EQ(m_check.NormalizeSpaces(head + "\x81\x40" + "b"), head + "  b");
}
