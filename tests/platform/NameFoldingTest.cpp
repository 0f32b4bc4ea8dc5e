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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::SameNameIgnoringCase(c.a, c.b, c.codePage), c.same) << c.what;
    }
}

}  // namespace
