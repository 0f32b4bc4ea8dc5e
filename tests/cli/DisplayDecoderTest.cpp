// The dump decodes a field from the decodings of its characters, each looked up once; that must
// give what decoding the whole field gives, for every character of the code pages and beside
// every other.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "cli/CliText.h"
#include "platform/CodePageText.h"

namespace {

// The decoding of the whole text, as the dump made it before, and whether it was clean.
std::string Whole(const std::string& bytes, std::uint32_t codePage, bool& ok) {
    return cli::ToUtf8(platform::DecodeForDisplay(bytes, codePage, &ok));
}

void ExpectSame(cli::DisplayDecoder& decoder, const std::string& bytes, std::uint32_t codePage) {
    bool ok = false;
    const std::string expected = Whole(bytes, codePage, ok);
    std::string actual;
    bool asked = false;
    decoder.DecodeUtf8(bytes, actual, [&asked] {
        asked = true;
        return std::string("field");
    });
    ASSERT_EQ(actual, expected) << "code page " << codePage << " bytes "
                                << testing::PrintToString(bytes);
    // The field is named for the warning exactly when a byte did not decode.
    ASSERT_EQ(asked, !ok) << "code page " << codePage << " bytes " << testing::PrintToString(bytes);
}

TEST(DisplayDecoderTest, DecodesEveryPairOfBytesAsTheWholeFieldDecodes) {
    for (const std::uint32_t codePage : {932u, 950u, 1252u, 1250u}) {
        cli::DisplayDecoder decoder(codePage);
        for (unsigned first = 0; first < 256; ++first) {
            ExpectSame(decoder, std::string(1, static_cast<char>(first)), codePage);
            for (unsigned second = 0; second < 256; ++second) {
                const std::string pair = {static_cast<char>(first), static_cast<char>(second)};
                ExpectSame(decoder, pair, codePage);
            }
        }
    }
}

TEST(DisplayDecoderTest, DecodesTextsOfSeveralCharactersAsTheWholeFieldDecodes) {
    const std::string texts[] = {
        "Front Desk",
        "\x83\x74\x83\x8d\x83\x93\x83\x67",  // katakana
        "A\x81\x40"
        "B",
        "\x81",      // a lead byte alone
        "\x81\x7f",  // a lead byte before a byte that cannot follow it
        "ab\x82",
        "\xa4\x40\xa4\x47",  // two Big5 characters
        "\x80\xff\xa0\xfd\xfe",
        std::string("nul\0inside", 10),
        "mixed \x82\xa0 and \xe9",
    };
    for (const std::uint32_t codePage : {932u, 950u, 1252u}) {
        cli::DisplayDecoder decoder(codePage);
        for (const std::string& text : texts) {
            ExpectSame(decoder, text, codePage);
            // Every character again, now known.
            ExpectSame(decoder, text + text, codePage);
        }
    }
}

}  // namespace
