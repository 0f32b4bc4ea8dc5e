#include <set>
#include <string>

#include <gtest/gtest.h>

#include "book/UniqueName.h"

namespace {

struct CutCase {
    const char* label;
    std::string text;
    std::size_t maxBytes;
    std::uint32_t codePage;
    std::string expected;
};

TEST(UniqueNameTest, CutNeverSplitsADoubleByteCharacter) {
    const std::string kana = "\x82\xa0";  // one double-byte character of 932
    const CutCase cases[] = {
        {"short text stays whole", "Office", 16, 1252, "Office"},
        {"single-byte text cut at the limit", "ABCDEFGHIJKLMNOP", 13, 1252, "ABCDEFGHIJKLM"},
        {"lead byte at the cut goes too", "ABCDEFGHIJKL" + kana + "XY", 13, 932, "ABCDEFGHIJKL"},
        {"whole character before the cut stays", "ABCDEFGHIJK" + kana + "XYZ", 13, 932,
         "ABCDEFGHIJK" + kana},
        {"the same bytes in 1252 are two characters", "ABCDEFGHIJKL" + kana + "XY", 13, 1252,
         "ABCDEFGHIJKL\x82"},
        {"nothing fits", kana, 1, 932, ""},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(book::CutToBytes(c.text, c.maxBytes, c.codePage), c.expected) << c.label;
    }
}

TEST(UniqueNameTest, SuffixCountsUpPastTakenCandidates) {
    std::set<std::string> taken = {"Office", "Office(1)", "Office(2)"};
    const auto isTaken = [&](std::string_view name) { return taken.count(std::string(name)) > 0; };
    int counter = 99;
    EXPECT_EQ(book::MakeUniqueName("Office", isTaken, 1252, counter), "Office(3)");
    EXPECT_EQ(counter, 3);

    // A free base still gets a suffix.
    EXPECT_EQ(book::MakeUniqueName("Lab", isTaken, 1252, counter), "Lab(1)");
    EXPECT_EQ(counter, 1);
}

TEST(UniqueNameTest, LongBaseIsCutToMakeRoomForTheSuffix) {
    std::set<std::string> taken;
    const auto isTaken = [&](std::string_view name) { return taken.count(std::string(name)) > 0; };
    int counter = 0;
    EXPECT_EQ(book::MakeUniqueName("ABCDEFGHIJKLMNOP", isTaken, 1252, counter), "ABCDEFGHIJKLM(1)");

    // Ten taken candidates later the suffix is a byte longer and the base a byte shorter.
    for (int i = 1; i <= 9; ++i) {
        taken.insert("ABCDEFGHIJKLM(" + std::to_string(i) + ")");
    }
    EXPECT_EQ(book::MakeUniqueName("ABCDEFGHIJKLMNOP", isTaken, 1252, counter), "ABCDEFGHIJKL(10)");

    // In 932 a double-byte character across the cut is dropped whole: 12 + 3 bytes.
    EXPECT_EQ(book::MakeUniqueName(
                  "ABCDEFGHIJKL\x82\xa0XY", [](std::string_view) { return false; }, 932, counter),
              "ABCDEFGHIJKL(1)");
}

}  // namespace
