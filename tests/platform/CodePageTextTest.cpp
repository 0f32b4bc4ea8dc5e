#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QString>

#include "platform/CodePageText.h"

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

TEST(CodePageTextTest, KnowsTheCodePagesOfTheSupportedLanguages) {
    for (std::uint32_t codePage : {932u, 936u, 949u, 950u, 1252u}) {
        EXPECT_TRUE(platform::IsKnownCodePage(codePage)) << codePage;
    }
    EXPECT_FALSE(platform::IsKnownCodePage(12345));
}

TEST(CodePageTextTest, DecodesWithTheWindowsTables) {
    struct Case {
        std::uint32_t codePage;
        std::string bytes;
        const char* utf8;
    };
    const Case cases[] = {
        // In 932 the low half is ASCII: backslash and tilde, not yen sign and overline.
        {932, "C:\\x~1", "C:\\x~1"},
        {932, "\x93\xFA\x96\x7B\x8C\xEA\x81\x40\xB1\xB2", "日本語　ｱｲ"},
        // The vendor mappings: full-width tilde and minus, the circled digits.
        {932, "\x81\x60\x81\x7C\x87\x40", "～－①"},
        {1252, "\x80\xE9\xFC", "€éü"},
        {936, "\xB0\xA1", "啊"},
        {949, "\xB0\xA1", "가"},
        {950, "\xA4\x40\xA5\x5C", "一功"},
        {932, "", ""},
    };
    for (const Case& c : cases) {
        platform::ConversionError error;
        const std::optional<QString> text = platform::DecodeCodePage(c.bytes, c.codePage, &error);
        ASSERT_TRUE(text.has_value()) << c.utf8 << ": " << error.message;
        EXPECT_EQ(*text, Utf8(c.utf8)) << c.codePage;
        EXPECT_TRUE(platform::DecodeForDisplay(c.bytes, c.codePage) == Utf8(c.utf8)) << c.utf8;
    }
}

TEST(CodePageTextTest, EncodesJapaneseTextAndReadsItBack) {
    const QString text = Utf8("受付 ﾌﾛﾝﾄ ～ ① C:\\scan~1");
    const std::optional<std::string> bytes = platform::EncodeCodePage(text, 932);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->substr(0, 4), "\x8E\xF3\x95\x74");
    EXPECT_NE(bytes->find("\xCC\xDB\xDD\xC4"), std::string::npos);
    EXPECT_NE(bytes->find("C:\\scan~1"), std::string::npos);
    EXPECT_EQ(platform::DecodeCodePage(*bytes, 932), text);

    EXPECT_EQ(platform::EncodeCodePage(Utf8("€"), 1252), std::string("\x80"));
    EXPECT_EQ(platform::EncodeCodePage(QString(), 932), std::string());
}

TEST(CodePageTextTest, UndecodableBytesFailWithTheirOffset) {
    struct Case {
        std::string bytes;
        const char* where;
    };
    const Case cases[] = {
        {"ab\x82 c", "0x82 at offset 2"},  // lead byte before an illegal trail
        {"abc\x82", "0x82 at offset 3"},   // lead byte at the end
        {"a\x85\x40"
         "b",
         "0x85 0x40 at offset 1"},  // a pair in range with no character
    };
    for (const Case& c : cases) {
        platform::ConversionError error;
        EXPECT_FALSE(platform::DecodeCodePage(c.bytes, 932, &error).has_value()) << c.where;
        EXPECT_NE(error.message.find(c.where), std::string::npos) << error.message;
        EXPECT_NE(error.message.find("932"), std::string::npos) << error.message;
        EXPECT_FALSE(platform::DecodeCodePage(c.bytes, 932).has_value()) << c.where;
    }
    // A failure leaves nothing behind for the next text.
    EXPECT_EQ(platform::DecodeCodePage("\x82\xA0", 932), Utf8("あ"));
}

TEST(CodePageTextTest, DecodeForDisplayReplacesEachBadCharacterOnce) {
    struct Case {
        std::string bytes;
        QString expected;
    };
    const QChar bad = QChar::ReplacementCharacter;
    const Case cases[] = {
        {"a\x82 b", QString("a") + bad + " b"},
        {"a\x85\x40"
         "b",
         QString("a") + bad + "b"},
        {"\x82\xA0\x82", Utf8("あ") + bad},
        {"\x82 \x82", QString(bad) + " " + bad},
    };
    for (const Case& c : cases) {
        bool ok = true;
        EXPECT_EQ(platform::DecodeForDisplay(c.bytes, 932, &ok), c.expected)
            << ::testing::PrintToString(c.bytes);
        EXPECT_FALSE(ok);
    }
    bool ok = false;
    EXPECT_EQ(platform::DecodeForDisplay("Front Desk", 932, &ok), QString("Front Desk"));
    EXPECT_TRUE(ok);
}

TEST(CodePageTextTest, EncodingACharacterThePageLacksNamesIt) {
    struct Case {
        std::uint32_t codePage;
        const char* utf8;
        const char* named;
    };
    const Case cases[] = {
        {1252, "Desk 日", "U+65E5"},
        {932, "caf\xC3\xA9", "U+00E9"},
        {932, "scan 😀", "U+1F600"},
    };
    for (const Case& c : cases) {
        platform::ConversionError error;
        EXPECT_FALSE(platform::EncodeCodePage(Utf8(c.utf8), c.codePage, &error).has_value());
        EXPECT_NE(error.message.find(c.named), std::string::npos) << error.message;
        EXPECT_NE(error.message.find(std::to_string(c.codePage)), std::string::npos)
            << error.message;
        // A failure leaves nothing behind for the next text.
        EXPECT_EQ(platform::EncodeCodePage(QString("Desk"), c.codePage), std::string("Desk"));
    }
}

TEST(CodePageTextTest, UnknownCodePageFailsBothWays) {
    platform::ConversionError error;
    EXPECT_FALSE(platform::DecodeCodePage("abc", 12345, &error).has_value());
    EXPECT_NE(error.message.find("12345"), std::string::npos) << error.message;

    error = {};
    EXPECT_FALSE(platform::EncodeCodePage(QString("abc"), 12345, &error).has_value());
    EXPECT_NE(error.message.find("12345"), std::string::npos) << error.message;

    bool ok = true;
    (void)platform::DecodeForDisplay("abc", 12345, &ok);
    EXPECT_FALSE(ok);
}

// The converters are kept per code page and thread: no text may find one changed by the texts
// converted before it, a failed one least of all, nor by another thread's.
TEST(CodePageTextTest, ResultsDoNotDependOnWhatWasConvertedBefore) {
    struct Case {
        std::string bytes;
        std::uint32_t codePage;
    };
    const Case cases[] = {
        {"Front Desk", 932}, {"\x82\xA0\x82\xA2", 932}, {"abc\x82", 932},  {"\x82", 932},
        {"\xA0", 932},       {"a\x85\x40", 932},        {"caf\xE9", 1252}, {"\x81", 1252},
        {"\xA4\x40", 950},   {"\xFF\xFF", 950},         {"", 932},
    };
    struct Seen {
        std::optional<QString> decoded;
        QString shown;
        bool clean = false;
        std::optional<std::string> encoded;
    };
    const auto convert = [](const Case& c) {
        Seen seen;
        seen.decoded = platform::DecodeCodePage(c.bytes, c.codePage);
        seen.shown = platform::DecodeForDisplay(c.bytes, c.codePage, &seen.clean);
        seen.encoded = platform::EncodeCodePage(seen.shown, c.codePage);
        return seen;
    };
    std::vector<Seen> first;
    for (const Case& c : cases) {
        first.push_back(convert(c));
    }
    const auto expectSame = [&](std::size_t i, const Seen& seen) {
        EXPECT_EQ(seen.decoded, first[i].decoded) << i;
        EXPECT_EQ(seen.shown, first[i].shown) << i;
        EXPECT_EQ(seen.clean, first[i].clean) << i;
        EXPECT_EQ(seen.encoded, first[i].encoded) << i;
    };
    EXPECT_FALSE(first[2].decoded.has_value()) << "a lead byte at the end fails";
    // A lead byte left over would make one character with the next text's first byte.
    EXPECT_FALSE(platform::DecodeCodePage("\x82", 932).has_value());
    EXPECT_NE(platform::DecodeForDisplay("\xA0", 932), Utf8("あ"));
    // Every case after every other one, in both orders.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (std::size_t j = 0; j < std::size(cases); ++j) {
            convert(cases[j]);
            expectSame(i, convert(cases[i]));
        }
    }
    std::thread other([&] {
        for (std::size_t i = std::size(cases); i-- > 0;) {
            expectSame(i, convert(cases[i]));
        }
    });
    other.join();
}
