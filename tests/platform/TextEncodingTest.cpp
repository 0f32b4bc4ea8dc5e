#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/TextEncoding.h"

namespace {

using platform::TextEncoding;

TextEncoding Decide(std::string_view bytes, std::uint32_t codePage, std::size_t piece) {
    platform::TextEncodingSurvey survey(codePage);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        survey.Feed(bytes.substr(at, piece));
    }
    return survey.Decide();
}

TEST(TextEncodingTest, TheRulesDecideAlikeInPiecesOfAnySize) {
    struct Case {
        const char* what;
        std::string bytes;
        std::uint32_t codePage;
        TextEncoding encoding;
    };
    const std::string asciiLines(100000, 'a');
    const Case cases[] = {
        {"mark", "\xEF\xBB\xBFName\n\xD0\xB7\n", 932, TextEncoding::Utf8},
        {"mark alone", "\xEF\xBB\xBF", 1252, TextEncoding::Utf8},
        {"ASCII", "Name,Mail\na,b\n", 1252, TextEncoding::CodePage},
        {"no UTF-8", "Jos\xE9\n", 1252, TextEncoding::CodePage},
        {"open at the end", "Jos\xC3", 1252, TextEncoding::CodePage},
        {"ASCII after a lead byte",
         "Jos\xC3"
         "a\n",
         1252, TextEncoding::CodePage},
        {"two-byte UTF-8, 1252", "M\xC3\xBCller,m@example.com\nJos\xC3\xA9,j@example.com\n", 1252,
         TextEncoding::Utf8},
        // Half-width katakana pairs in 932 and a Big5 character in 950 that are valid UTF-8.
        {"katakana pairs, 932", "\xD0\xB7\xC0\xB2,x\n\xC3\x9D\n", 932, TextEncoding::CodePage},
        {"Big5, 950", "\xC2\xA1\n", 950, TextEncoding::CodePage},
        {"three-byte UTF-8, 932", "\xE7\x94\xB0\xE4\xB8\xAD\n", 932, TextEncoding::Utf8},
        {"three-byte UTF-8, 950", "\xE7\x94\xB0\n", 950, TextEncoding::Utf8},
        // The sample for the detector is taken wherever the non-ASCII lines are.
        {"late UTF-8", asciiLines + "\n" + asciiLines + "\n\xE7\x94\xB0\xE4\xB8\xAD\n", 932,
         TextEncoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5},
                                        std::size_t{4096}, c.bytes.size() + 1}) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(Decide(c.bytes, c.codePage, piece), c.encoding);
        }
    }
}

TEST(TextEncodingTest, TheDetectorKnowsUtf8AndTheCodePages) {
    const std::optional<platform::CharsetGuess> utf8 = platform::GuessCharset(
        "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E,yamada@example.com\n"
        "\xE9\x88\xB4\xE6\x9C\xA8\xE8\x8A\xB1\xE5\xAD\x90,suzuki@example.com\n");
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->name, "UTF-8");
    EXPECT_GE(utf8->confidence, 50);

    const std::optional<platform::CharsetGuess> shiftJis = platform::GuessCharset(
        "\x8E\x52\x93\x63\x91\xBE\x98\x59,yamada@example.com\n"
        "\x97\xE9\x96\xD8\x89\xD4\x8E\x71,suzuki@example.com\n");
    ASSERT_TRUE(shiftJis);
    EXPECT_NE(shiftJis->name, "UTF-8");
}

TEST(TextEncodingTest, WholeUtf8DropsACutCharacter) {
    EXPECT_EQ(platform::WholeUtf8("ab\xE7\x94\xB0"), "ab\xE7\x94\xB0");
    EXPECT_EQ(platform::WholeUtf8("ab\xE7\x94"), "ab");
    EXPECT_EQ(platform::WholeUtf8("ab\xE7"), "ab");
    EXPECT_EQ(platform::WholeUtf8("ab\xC3\xBC"), "ab\xC3\xBC");
    EXPECT_EQ(platform::WholeUtf8("ab"), "ab");
    EXPECT_EQ(platform::WholeUtf8(""), "");
}

}  // namespace
