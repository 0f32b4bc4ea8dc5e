#include <cstdint>

#include "AppTestSupport.h"

namespace {

using apptest::AppTest;
using apptest::Catalogue;

const QString kJapaneseBookFields = QStringLiteral("アドレス帳のフィールド");

using CatalogueTextsTest = AppTest;

TEST_F(CatalogueTextsTest, GetMessageText) {
    struct Case {
        const char* language;
        Catalogue catalogue;
        std::uint32_t number;
        QString text;
    };
    const Case cases[] = {
        {"English", Catalogue::None, 200, QString()},
        {"English", Catalogue::None, 312, QString()},
        {"English", Catalogue::Tagged, 9999, QString()},  // a number the catalogue lacks
        {"Spanish", Catalogue::Tagged, 200, QString()},   // a language the catalogue lacks
        {"English", Catalogue::Tagged, 200, QStringLiteral("en-200")},
        {"German", Catalogue::Shipped, 200, QStringLiteral("Adressbuch")},
        // Inserts stay as written.
        {"English", Catalogue::Tagged, 1001, QStringLiteral("en-1001 %1")},
        // The Japanese field-mapping label is built in, with or without a catalogue.
        {"Japanese", Catalogue::None, 312, kJapaneseBookFields},
        {"Japanese", Catalogue::Tagged, 312, kJapaneseBookFields},
        {"Japanese", Catalogue::Tagged, 313, QString()},
        {"Japanese", Catalogue::Tagged, 200, QStringLiteral("ja-200")},
        {"English", Catalogue::Tagged, 312, QStringLiteral("en-312")},
        {"TChinese", Catalogue::Tagged, 312, QStringLiteral("tw-312")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.number));
        auto frame = CreateFrameIn(QString::fromLatin1(c.language), c.catalogue);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetMessageText(c.number), c.text);
    }
}

TEST_F(CatalogueTextsTest, FormatMessageTextFillsTheOneInsert) {
    struct Case {
        const char* language;
        Catalogue catalogue;
        std::uint32_t number;
        std::int32_t argument;
        QString text;
    };
    const Case cases[] = {
        {"English", Catalogue::Shipped, 1001, 100,
         QStringLiteral("The address book is full. No more than 100 entries can be registered.")},
        {"English", Catalogue::Shipped, 1002, 30,
         QStringLiteral("The group is full. A group can hold no more than 30 members.")},
        {"Japanese", Catalogue::Shipped, 1001, 100,
         QStringLiteral("アドレス帳に登録できる件数の上限（100件）を超えています。")},
        {"TChinese", Catalogue::Tagged, 1002, 30, QStringLiteral("tw-1002 30")},
        {"English", Catalogue::None, 1001, 100, QString()},
        {"English", Catalogue::Tagged, 9999, 100, QString()},
        // The built-in label is GetMessageText's alone.
        {"Japanese", Catalogue::Tagged, 312, 0, QStringLiteral("ja-312")},
        {"Japanese", Catalogue::None, 312, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.number));
        auto frame = CreateFrameIn(QString::fromLatin1(c.language), c.catalogue);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->FormatMessageText(c.number, c.argument), c.text);
    }
}

}  // namespace
