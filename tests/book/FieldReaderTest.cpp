// The field reader against the plainest reading of the format: split at every comma, full-width
// spaces made ASCII, trimmed. Values are built so that commas and full-width spaces fall on every
// side of the places where the reader looks at its bytes in blocks.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "BookTestSupport.h"
#include "book/FieldReader.h"
#include "platform/ProcessLocale.h"
#include "validate/CInputCheck.h"

namespace {

std::vector<std::string> PlainFields(std::string_view value) {
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t comma = value.find(',');
        const std::string normal = CInputCheck::NormalizeSpaces(value.substr(0, comma));
        fields.emplace_back(book::TrimSpaces(normal));
        if (comma == std::string_view::npos) {
            return fields;
        }
        value.remove_prefix(comma + 1);
    }
}

using FieldReaderTest = booktest::BookTest;

TEST_F(FieldReaderTest, FieldsAreThoseOfAPlainSplit) {
    UseLanguage(platform::kLanguageJapanese);
    std::vector<std::string> values = {"", ",", ",,", "a", " a ,b", "\x81\x40x\x81\x40,y"};
    // Fields of every length up to past the bytes looked at together, and a comma or a
    // full-width space at each of the offsets around a block's or a word's end.
    for (std::size_t length : {1u, 7u, 15u, 16u, 17u, 31u, 63u, 64u, 65u, 127u, 128u, 129u, 200u}) {
        values.push_back(std::string(length, 'x') + ",tail");
        values.push_back(std::string(length, 'x') + "\x81\x40,z");
        std::string many;
        while (many.size() < length) {
            many += std::string(length % 5 + 1, 'y') + ',';
        }
        values.push_back(many + "last");
    }
    for (std::size_t at : {14u, 15u, 16u, 62u, 63u, 64u, 126u, 127u, 128u, 129u}) {
        std::string value(140, 'q');
        value[at] = ',';
        values.push_back(value);
        value[at + 5] = '\x81';
        value[at + 6] = '\x40';
        values.push_back(value);
    }
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        const std::vector<std::string> expected = PlainFields(value);
        book::FieldReader fields(value);
        std::string scratch;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            std::string text;
            if (i % 2 == 0) {
                fields.ReadTextInto(text);
            } else {
                text = std::string(fields.ReadTextView(scratch));
            }
            EXPECT_EQ(text, expected[i]) << "field " << i;
        }
        // Past the last field there is nothing, and a number with no comma after it is 0.
        EXPECT_EQ(fields.ReadText(), "");
        EXPECT_EQ(fields.ReadNumber(), 0);
    }
}

TEST_F(FieldReaderTest, NumbersAreTakenOnlyBeforeAComma) {
    const std::string value = "12," + std::string(130, '7') + ",34,56";
    book::FieldReader fields(value);
    EXPECT_EQ(fields.ReadNumber(), 12);
    EXPECT_EQ(fields.ReadNumber(), 2147483647);  // atol saturates
    EXPECT_EQ(fields.ReadNumber(), 34);
    // The last field has no comma after it: it stays for the text that follows.
    EXPECT_EQ(fields.ReadNumber(), 0);
    EXPECT_EQ(fields.ReadText(), "56");
}

}  // namespace
