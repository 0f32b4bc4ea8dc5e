#include "book/LineKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KeyCase {
    std::string_view line;
    book::LineKey key;
    std::string_view value;
};

TEST(LineKeyTest, KeyAndValueOfEachKindOfLine) {
    using book::LineKey;
    const KeyCase cases[] = {
        {"[MAIL_ADDR]=1,2,a", LineKey::Mail, "1,2,a"},
        {"[PC_ADDR]=5,3,b", LineKey::Pc, "5,3,b"},
        {"[MAIL_ADDR_GM]=4,1,m", LineKey::MailMember, "4,1,m"},
        {"[PC_ADDR_GM]=6,1,m", LineKey::PcMember, "6,1,m"},
        {"[VERSION]=103", LineKey::Version, "103"},
        {"[VERSION]=", LineKey::Version, ""},
        {"[MAIL_ADDR]==", LineKey::Mail, "="},
        // No "=" right after the key, or another key that begins the same.
        {"[MAIL_ADDR]", LineKey::Other, "[MAIL_ADDR]"},
        {"[MAIL_ADDR] =1", LineKey::Other, "[MAIL_ADDR] =1"},
        {"[MAIL_ADDR_X]=1", LineKey::Other, "[MAIL_ADDR_X]=1"},
        {"[PC_ADDR_GM=6", LineKey::Other, "[PC_ADDR_GM=6"},
        {"[VERSION", LineKey::Other, "[VERSION"},
        {"[mail_addr]=1", LineKey::Other, "[mail_addr]=1"},
        {" [MAIL_ADDR]=1", LineKey::Other, " [MAIL_ADDR]=1"},
        {"//[MAIL_ADDR]=1", LineKey::Other, "//[MAIL_ADDR]=1"},
        {"", LineKey::Other, ""},
    };
    for (const KeyCase& c : cases) {
        std::string_view value = "old";
        EXPECT_EQ(book::KeyOf(c.line, value), c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(LineKeyTest, TheKeyTextReadsBackAsItsKey) {
    using book::LineKey;
    for (const LineKey key :
         {LineKey::Version, LineKey::Mail, LineKey::Pc, LineKey::MailMember, LineKey::PcMember}) {
        const std::string line = std::string(book::KeyText(key)) + "=x";
        std::string_view value;
        EXPECT_EQ(book::KeyOf(line, value), key) << line;
        EXPECT_EQ(value, "x") << line;
    }
    EXPECT_TRUE(book::KeyText(LineKey::Other).empty());
}

TEST(LineKeyTest, OnlyEmptyAndSlashLinesAreIgnored) {
    EXPECT_TRUE(book::IsIgnoredLine(""));
    EXPECT_TRUE(book::IsIgnoredLine("/"));
    EXPECT_TRUE(book::IsIgnoredLine("//comment"));
    EXPECT_FALSE(book::IsIgnoredLine(" "));
    EXPECT_FALSE(book::IsIgnoredLine("x/"));
    EXPECT_FALSE(book::IsIgnoredLine("[MAIL_ADDR]=1"));
}

}  // namespace
