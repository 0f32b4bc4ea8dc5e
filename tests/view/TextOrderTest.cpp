#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "view/TextOrder.h"

namespace {

struct OrderCase {
    const char* what;
    std::string a;
    std::string b;
    int expected;  // sign of CompareTexts(a, b)
    std::uint32_t sortLocale = 0x0409;
    std::uint32_t codePage = 1252;
};

int Sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

TEST(CompareTextsTest, OrdersByteByByteAsTheListSorts) {
    const OrderCase cases[] = {
        {"the case tie-break is taken at the first position", "ABD", "abc", -1},
        {"... and holds the other way round", "abc", "ABD", 1},
        {"letters compare ignoring case first", "a", "B", -1},
        {"... and so the other way round", "B", "a", 1},
        {"upper case before its lower-case twin", "A", "a", -1},
        {"a later difference after a case-only one does not count", "Ab", "aa", -1},
        {"equal texts", "abc", "abc", 0},
        {"a symbol before a letter", "-z", "a", -1},
        {"a blank before a letter", " z", "a", -1},
        {"a letter after a symbol", "a", "_a", 1},
        {"two symbols by their bytes", "#", " ", 1},
        {"a digit after a symbol", "0", "+", 1},
        {"numbers of three digits sort numerically", "009", "010", -1},
        {"... likewise at the hundreds", "099", "100", -1},
        {"the empty text first", "", "a", -1},
        {"... before a symbol too", "", " ", -1},
        {"two empty texts are equal", "", "", 0},
        {"a shorter text that begins a longer one first", "ab", "abc", -1},
        {"an accented letter by its base letter", "\xE9", "f", -1},  // e acute
        {"... after the plain letter", "e", "\xE9", -1},
        {"... a capital accented letter before the small plain one", "\xC9", "e", -1},
        {"... words with accents among the others", "r\xE9sum\xE9", "rf", -1},
        {"a byte of 0x80 or more before an ASCII letter (Japanese name)", "\x93\xFA\x96\x7B", "A",
         -1, 0x0411, 932},
        {"... and after nothing but the empty text", "", "\x93\xFA", -1, 0x0411, 932},
        {"two Japanese names by their bytes", "\x82\xA2", "\x82\xA0", 1, 0x0411, 932},
        {"ASCII still folds case in the Japanese edition", "b", "A", 1, 0x0411, 932},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(Sign(CompareTexts(c.a, c.b, c.sortLocale, c.codePage)), c.expected) << c.what;
        EXPECT_EQ(Sign(CompareTexts(c.b, c.a, c.sortLocale, c.codePage)), -c.expected)
            << c.what << " (swapped)";
    }
}

}  // namespace
