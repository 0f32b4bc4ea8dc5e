#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/SortCollation.h"
#include "support/ScopedEnvironment.h"

namespace {

constexpr std::uint32_t kEnglish = 0x0409;
constexpr std::uint32_t kGerman = 0x0407;
constexpr std::uint32_t kSpanish = 0x0C0A;
constexpr std::uint32_t kSwedish = 0x041D;
constexpr std::uint32_t kJapanese = 0x0411;

std::string Byte(unsigned value) {
    return std::string(1, static_cast<char>(value));
}

std::string Hex(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(value >> 4) & 0xF] + digits[value & 0xF];
}

}  // namespace

TEST(MapSortByteTest, AsciiKeepsLettersDigitsAndControlsAndDropsSymbolsAndSpace) {
    // ASCII reads alike in every code page here (932's 0x5C and 0x7E are symbols too).
    for (const std::uint32_t codePage : {1252u, 1250u, 932u}) {
        for (unsigned byte = 1; byte < 0x80; ++byte) {
            const std::string mapped =
                platform::MapSortByte(static_cast<unsigned char>(byte), kEnglish, codePage);
            const bool dropped = std::ispunct(static_cast<int>(byte)) != 0 ||
                                 std::isspace(static_cast<int>(byte)) != 0;
            EXPECT_EQ(mapped, dropped ? std::string() : Byte(byte))
                << "byte " << Hex(byte) << " in code page " << codePage;
        }
        EXPECT_EQ(platform::MapSortByte(0, kEnglish, codePage), "");
    }
}

TEST(MapSortByteTest, Windows1252UpperHalfLosesAccentsAndSymbols) {
    // 0xC0-0xFF: '.' keeps the byte itself (a letter with no base letter), '_' maps to nothing.
    const char expected[] =
        "AAAAAA.C"
        "EEEEIIII"
        ".NOOOOO_"
        ".UUUUY.."
        "aaaaaa.c"
        "eeeeiiii"
        ".nooooo_"
        ".uuuuy.y";
    for (unsigned byte = 0xC0; byte <= 0xFF; ++byte) {
        const char want = expected[byte - 0xC0];
        const std::string wanted =
            want == '.' ? Byte(byte) : (want == '_' ? std::string() : std::string(1, want));
        EXPECT_EQ(platform::MapSortByte(static_cast<unsigned char>(byte), kEnglish, 1252), wanted)
            << "byte " << Hex(byte);
    }

    struct Case {
        unsigned byte;
        std::string mapped;
    };
    const Case cases[] =
        {
            {0x8A, "S"},        {0x9A, "s"},        {0x8E, "Z"},
            {0x9E, "z"},        {0x9F, "Y"},        {0x8C, Byte(0x8C)},
            {0x9C, Byte(0x9C)}, {0x83, Byte(0x83)}, {0xB5, Byte(0xB5)},  // micro sign, a letter
            {0x80, ""},         {0x85, ""},         {0x93, ""},
            {0x96, ""},  // euro, ellipsis, quote, dash
            {0xA0, ""},         {0xA3, ""},         {0xA7, ""},
            {0xA9, ""},  // no-break space, pound
            {0xAD, ""},         {0xB4, ""},         {0xA8, ""},
            {0x98, ""},  // soft hyphen, bare accents
        };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MapSortByte(static_cast<unsigned char>(c.byte), kEnglish, 1252),
                  c.mapped)
            << "byte " << Hex(c.byte);
    }
}

TEST(MapSortByteTest, OtherSingleByteCodePagesWriteTheBaseLetterInTheirOwnBytes) {
    struct Case {
        std::uint32_t codePage;
        unsigned byte;
        std::string mapped;
    };
    const Case cases[] = {
        {1250, 0xB9, "a"},                           // a with ogonek
        {1250, 0xE8, "c"},                           // c with caron
        {1250, 0xF8, "r"},                           // r with caron
        {1250, 0xFB, "u"},                           // u with double acute
        {1250, 0xA3, Byte(0xA3)},                    // L with stroke has no base letter
        {1251, 0xB8, Byte(0xE5)},                    // Cyrillic io becomes ie, itself above 0x7F
        {1251, 0xC0, Byte(0xC0)}, {1251, 0xB9, ""},  // numero sign
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MapSortByte(static_cast<unsigned char>(c.byte), kEnglish, c.codePage),
                  c.mapped)
            << "byte " << Hex(c.byte) << " in code page " << c.codePage;
    }
}

TEST(MapSortByteTest, ShiftJisKatakanaStayAboveAsciiAndLeadBytesMapToNothing) {
    for (unsigned byte = 0xA6; byte <= 0xDF; ++byte) {
        EXPECT_EQ(platform::MapSortByte(static_cast<unsigned char>(byte), kJapanese, 932),
                  Byte(byte))
            << "half-width katakana " << Hex(byte);
    }
    // Half-width full stop, brackets, comma and middle dot are punctuation.
    for (unsigned byte = 0xA1; byte <= 0xA5; ++byte) {
        EXPECT_EQ(platform::MapSortByte(static_cast<unsigned char>(byte), kJapanese, 932), "")
            << "byte " << Hex(byte);
    }
    for (const unsigned lead : {0x81u, 0x82u, 0x9Fu, 0xE0u, 0xEAu, 0xFCu}) {
        EXPECT_EQ(platform::MapSortByte(static_cast<unsigned char>(lead), kJapanese, 932), "")
            << "lead byte " << Hex(lead);
    }
    EXPECT_EQ(platform::MapSortByte(0xA4, kJapanese, 950), "") << "a Big5 lead byte";
}

TEST(MapSortByteTest, TablesOfDifferentCodePagesDoNotMix) {
    // 0xE9 is e-acute in 1252 and a lead byte in 932: alternating must not reuse the last table.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(platform::MapSortByte(0xE9, kEnglish, 1252), "e");
        EXPECT_EQ(platform::MapSortByte(0xE9, kJapanese, 932), "");
        EXPECT_EQ(platform::MapSortByte(0xE9, kEnglish, 932), "");
    }
    const platform::SortByteTable& latin = platform::SortByteTableFor(kEnglish, 1252);
    const platform::SortByteTable& japanese = platform::SortByteTableFor(kJapanese, 932);
    EXPECT_NE(&latin, &japanese);
    EXPECT_EQ(&latin, &platform::SortByteTableFor(kEnglish, 1252));
    EXPECT_EQ(latin[0xC9], "E");
    EXPECT_EQ(japanese[0xB1], Byte(0xB1));
}

TEST(MapSortByteTest, ThreadsBuildingTheSameTableSeeOneResult) {
    // A table not built before: the threads race to build it.
    constexpr std::uint32_t kRussian = 0x0419;
    std::vector<const platform::SortByteTable*> seen(4, nullptr);
    std::vector<std::string> mapped(seen.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, &mapped, i] {
            seen[i] = &platform::SortByteTableFor(kRussian, 1251);
            mapped[i] = platform::MapSortByte(0xB8, kRussian, 1251);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(mapped[i], Byte(0xE5));
    }
}

TEST(MbsICollateTest, IgnoresCaseAndOrdersByTheLocalesLetters) {
    struct Case {
        std::string a;
        std::string b;
        std::uint32_t sortLocale;
        std::uint32_t codePage;
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABC", kEnglish, 1252, 0},
        {"a", "B", kEnglish, 1252, -1},
        {"B", "a", kEnglish, 1252, 1},
        {"Zeta", "alpha", kEnglish, 1252, 1},
        {"", "a", kEnglish, 1252, -1},
        {"", "", kEnglish, 1252, 0},
        {"abc", "ab", kEnglish, 1252, 1},
        // The accent counts, but less than any letter after it.
        {"Muller", "M\xFCller", kGerman, 1252, -1},
        {"M\xFCller", "MULLER", kGerman, 1252, 1},
        {"M\xFCller", "M\xDCLLER", kGerman, 1252, 0},
        {"M\xFCller", "Mullerb", kGerman, 1252, -1},
        // German puts a-umlaut with a, Swedish after z.
        {"\xE4rlig", "zebra", kGerman, 1252, -1},
        {"\xE4rlig", "zebra", kSwedish, 1252, 1},
        // Spanish n-tilde is a letter after n; in English it is n with an accent.
        {"\xF1"
         "a",
         "nz", kSpanish, 1252, 1},
        {"\xF1"
         "a",
         "nz", kEnglish, 1252, -1},
        {"\xD1"
         "A",
         "\xF1"
         "a",
         kSpanish, 1252, 0},
        // Japanese orders kana by sound: katakana a before hiragana i, whatever their bytes.
        {"\x83\x41", "\x82\xA2", kJapanese, 932, -1},
        {"\x82\xA0", "\x82\xA2", kJapanese, 932, -1},
        // Full-width and half-width letters alike in case: full-width A and a.
        {"\x82\x60", "\x82\x81", kJapanese, 932, 0},
    };
    for (const Case& c : cases) {
        const int result = platform::MbsICollate(c.a, c.b, c.sortLocale, c.codePage);
        EXPECT_EQ((result > 0) - (result < 0), c.sign)
            << '"' << c.a << "\" vs \"" << c.b << "\" in locale " << c.sortLocale;
        const int reverse = platform::MbsICollate(c.b, c.a, c.sortLocale, c.codePage);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << "reversed";
    }
}

TEST(MbsICollateTest, UndecodableBytesAndUnknownLocalesStillCompare) {
    // A lone lead byte does not decode in 932; it takes part as U+FFFD.
    EXPECT_EQ(platform::MbsICollate("\x81", "\x81", kJapanese, 932), 0);
    EXPECT_LT(platform::MbsICollate("a\x81", "b", kJapanese, 932), 0);
    const std::string binary("\0\xFF\x80\x81\xFD", 5);
    EXPECT_EQ(platform::MbsICollate(binary, binary, kJapanese, 932), 0);
    EXPECT_EQ(platform::MbsICollate(binary, binary, kEnglish, 1252), 0);
    // No such language: collates as English.
    EXPECT_LT(platform::MbsICollate("a", "B", 0x04FF, 1252), 0);
    EXPECT_EQ(platform::MbsICollate("a", "A", 0x04FF, 1252), 0);
    // An unknown code page decodes nothing; equal texts remain equal.
    EXPECT_EQ(platform::MbsICollate("abc", "abc", kEnglish, 99999), 0);
}

namespace {

// Restores the locale environment that the user's language is read from.
class SortLocaleTest : public ::testing::Test {
protected:
    void SetUserLocale(const char* locale) {
        setenv("LC_ALL", locale, 1);
        unsetenv("LC_MESSAGES");
        unsetenv("LANG");
    }

private:
    testsupport::ScopedEnvironment m_lcAll{"LC_ALL"};
    testsupport::ScopedEnvironment m_lcMessages{"LC_MESSAGES"};
    testsupport::ScopedEnvironment m_lang{"LANG"};
};

}  // namespace

TEST_F(SortLocaleTest, InterfaceLanguageWithDefaultSublanguageOrTheUsersOwnOn1250) {
    SetUserLocale("pl_PL.UTF-8");
    struct Case {
        std::uint32_t languageId;
        std::uint32_t codePage;
        std::uint32_t sortLocale;
    };
    const Case cases[] = {
        {1041, 932, 0x0411},    {1033, 1252, 0x0409}, {1031, 1252, 0x0407}, {1036, 1252, 0x040C},
        {1040, 1252, 0x0410},   {1034, 1252, 0x040A}, {1028, 950, 0x0404},  {0x0C0A, 1252, 0x040A},
        {0x0809, 1252, 0x0409}, {1041, 1252, 0x0411},  // the code page alone does not choose
        {1033, 1250, 0x0415},   {1041, 1250, 0x0415},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::SortLocaleFor(c.languageId, c.codePage), c.sortLocale)
            << "language " << c.languageId << ", code page " << c.codePage;
    }
    SetUserLocale("hu_HU");
    EXPECT_EQ(platform::SortLocaleFor(1033, 1250), 0x040Eu);
    SetUserLocale("C");
    EXPECT_EQ(platform::SortLocaleFor(1031, 1250), 0x0409u);
}

// The keys of a sort compare exactly as MbsICollate compares their texts: every pair of a table
// of awkward texts (empty, ignorable controls, bad bytes, case and width twins, prefixes) and of
// random bytes, in both code page families.
TEST(CollationKeysTest, CompareAsMbsICollateDoes) {
    struct Edition {
        std::uint32_t sortLocale;
        std::uint32_t codePage;
    };
    const std::vector<std::string> fixed = {
        "",
        "a",
        "A",
        "ab",
        "abc",
        "ABC",
        "B",
        "Zeta",
        " a",
        "a ",
        "-",
        "\x01",
        "\x01\x02",
        std::string("\0", 1),
        "\x81",
        "a\x81",
        "\x82\xA0",
        "\x82\xA2",
        "\x83\x41",
        "\x82\x60",
        "\x82\x81",
        "\xB1",
        "M\xFCller",
        "Muller",
        "\xE4rlig",
        "\x85\x40",
        "\xFF\xFE",
        "chata",
        "hrad",
        "\xE8"
        "aj",
        "cukr",
        "\x9A"
        "e",
        "z\xBF"
        "o",
    };
    std::mt19937 random(42);
    std::uniform_int_distribution<int> length(0, 6);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const Edition edition :
         {Edition{kJapanese, 932}, Edition{kEnglish, 1252}, Edition{kGerman, 1252},
          Edition{0x0404, 950}, Edition{0x0405, 1250}, Edition{0x0415, 1250}}) {
        std::vector<std::string> texts = fixed;
        for (int i = 0; i < 150; ++i) {
            std::string text;
            for (int n = length(random); n > 0; --n) {
                text += static_cast<char>(byte(random));
            }
            texts.push_back(text);
        }
        platform::CollationKeys keys(edition.sortLocale, edition.codePage);
        keys.Reserve(texts.size());
        for (const std::string& text : texts) {
            keys.Add(text);
        }
        ASSERT_EQ(keys.Size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = 0; j < texts.size(); ++j) {
                const int expected =
                    platform::MbsICollate(texts[i], texts[j], edition.sortLocale, edition.codePage);
                ASSERT_EQ(keys.Compare(i, j), expected)
                    << i << " vs " << j << " in locale " << edition.sortLocale;
            }
        }
    }
}

// Keys longer than a first guess at their room, and more keys than one block of them holds, still
// compare as MbsICollate does.
TEST(CollationKeysTest, LongTextsAndManyKeysCompareAsMbsICollateDoes) {
    std::vector<std::string> texts = {std::string(5000, 'a'), std::string(5000, 'a') + "b",
                                      std::string(5000, 'a') + "B", "a"};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int i = 0; i < 60000; ++i) {
        std::string text(24, ' ');
        for (char& c : text) {
            c = static_cast<char>(letter(random));
        }
        texts.push_back(std::move(text));
    }
    platform::CollationKeys keys(kEnglish, 1252);
    for (const std::string& text : texts) {
        keys.Add(text);
    }
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        ASSERT_EQ(keys.Compare(i, i + 1),
                  platform::MbsICollate(texts[i], texts[i + 1], kEnglish, 1252))
            << i;
    }
    EXPECT_EQ(keys.Compare(1, 2), 0) << "letter case ignored, however long the text";
}
