#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "platform/MessageCatalogue.h"

// The catalogue that ships beside the program, read from the source tree.
namespace {

using platform::MessageCatalogue;

constexpr quint32 kLanguages[] = {1033, 1041, 1031, 1036, 1034, 1040, 1028};

std::vector<quint32> CatalogueNumbers() {
    std::vector<quint32> numbers;
    const std::pair<quint32, quint32> ranges[] = {
        {100, 102}, {200, 215}, {300, 322}, {400, 405}, {1000, 1021}};
    for (const auto& [first, last] : ranges) {
        for (quint32 number = first; number <= last; ++number) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

class MessageCatalogueShippedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_catalogue = new MessageCatalogue;
        ASSERT_TRUE(s_catalogue->Load(QString::fromUtf8(BREVIA_CATALOGUE_SOURCE)));
    }
    static void TearDownTestSuite() {
        delete s_catalogue;
        s_catalogue = nullptr;
    }

    static MessageCatalogue* s_catalogue;
};

MessageCatalogue* MessageCatalogueShippedTest::s_catalogue = nullptr;

TEST_F(MessageCatalogueShippedTest, EveryNumberHasATextInEveryLanguage) {
    for (quint32 language : kLanguages) {
        for (quint32 number : CatalogueNumbers()) {
            EXPECT_FALSE(s_catalogue->Text(number, language).trimmed().isEmpty())
                << "message " << number << ", language " << language;
        }
    }
}

TEST_F(MessageCatalogueShippedTest, OnlyTheLimitMessagesTakeAnInsert) {
    for (quint32 language : kLanguages) {
        for (quint32 number : CatalogueNumbers()) {
            const QString text = s_catalogue->Text(number, language);
            const bool limitMessage = number == 1001 || number == 1002;
            EXPECT_EQ(text.contains(QLatin1String("%1")), limitMessage)
                << "message " << number << ", language " << language;
            // A stray percent sign would be eaten by the formatter.
            if (!limitMessage) {
                EXPECT_EQ(s_catalogue->Format(number, language, QStringList{}), text)
                    << "message " << number << ", language " << language;
            }
        }
        const QString bookFull = s_catalogue->Format(1001, language, 100);
        const QString groupFull = s_catalogue->Format(1002, language, 30);
        EXPECT_TRUE(bookFull.contains(QLatin1String("100"))) << language;
        EXPECT_TRUE(groupFull.contains(QLatin1String("30"))) << language;
        EXPECT_FALSE(bookFull.contains(u'%') || groupFull.contains(u'%')) << language;
    }
}

TEST_F(MessageCatalogueShippedTest, MenuTextsCarryOneMnemonicAndFiltersEndInABlank) {
    for (quint32 language : kLanguages) {
        for (quint32 number : {100u, 101u, 102u}) {
            const QString text = s_catalogue->Text(number, language);
            EXPECT_EQ(text.count(u'&'), 1) << "menu " << number << ", language " << language;
            EXPECT_FALSE(text.endsWith(u'&')) << "menu " << number << ", language " << language;
        }
        // The dialogs append "(*.dat)" and "(*.csv)" directly.
        for (quint32 number : {321u, 322u}) {
            const QString text = s_catalogue->Text(number, language);
            EXPECT_TRUE(text.endsWith(u' ') && !text.endsWith(QLatin1String("  ")))
                << "filter " << number << ", language " << language;
        }
    }
}

TEST_F(MessageCatalogueShippedTest, TraditionalChineseMatchesTheBuiltInTexts) {
    struct BuiltIn {
        quint32 number;
        const char* text;
    };
    // The texts the program shows by itself in this language; the catalogue must agree.
    const BuiltIn builtIns[] = {
        {214, "錯誤"},
        {215, "Address Book"},
        {1000, "刪除選擇的地址。"},
        {1003, "未選成員。"},
        {1004, "一次不得編輯複數的資料。"},
        {1005, "未設定名稱。"},
        {1006, "此名稱的字符超出容許值。"},
        {1007, "設定中含有無效字符。"},
        {1009, "設定中含有無效字符。"},
        {1010, "未設定地址。"},
        {1011, "未設定地址。"},
        {1012, "名稱已在使用。"},
        {1013, "登記號碼已在使用。"},
        {1014, "確認密碼不正確。"},
        {1015, "未設定登記號碼。"},
        {1016, "未設定儲存號碼。"},
        {1017, "把登記號碼﹝ID﹞設定在1和100之間。"},
        {1018, "把儲存號碼﹝ID﹞設定在1和100之間。"},
        {1019, "所選檔案無效。"},
        {1020, "更改名稱並儲存現在的地址資料嗎？"},
        {1021, "儲存現在的地址資料嗎？"},
        {400, "名稱"},
        {401, "登記號碼﹝ID﹞"},
        {402, "電子郵件地址"},
        {403, "PC地址"},
        {405, "儲存號碼"},
    };
    for (const BuiltIn& builtIn : builtIns) {
        EXPECT_EQ(s_catalogue->Text(builtIn.number, 1028), QString::fromUtf8(builtIn.text))
            << "message " << builtIn.number;
    }
    EXPECT_EQ(s_catalogue->Format(1001, 1028, 100),
              QString::fromUtf8("已超過可登記到地址簿的最大數值﹝100﹞。"));
    EXPECT_EQ(s_catalogue->Format(1002, 1028, 30),
              QString::fromUtf8("已超過可登記到群組的最大數值﹝30﹞。"));
}

TEST_F(MessageCatalogueShippedTest, JapaneseBookFieldsLabelMatchesTheFixedOne) {
    // The program shows this label whatever the catalogue says; the two should not disagree.
    EXPECT_EQ(s_catalogue->Text(312, 1041), QString::fromUtf8("アドレス帳のフィールド"));
}

}  // namespace

namespace {

// Each text in every language, with just the inserts (how many) its caller fills.
void ExpectTextsWithInserts(const std::vector<std::pair<quint32, int>>& texts) {
    MessageCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(QString::fromUtf8(BREVIA_CATALOGUE_SOURCE)));
    for (quint32 language : kLanguages) {
        for (const auto& [number, inserts] : texts) {
            SCOPED_TRACE(std::to_string(number) + ", language " + std::to_string(language));
            const QString text = catalogue.Text(number, language);
            EXPECT_FALSE(text.trimmed().isEmpty());
            for (int insert = 1; insert <= 4; ++insert) {
                EXPECT_EQ(text.contains(QStringLiteral("%%1").arg(insert)), insert <= inserts);
            }
            const QString filled =
                catalogue.Format(number, language, QStringList{"A1", "B2", "C3"}.mid(0, inserts));
            EXPECT_FALSE(filled.contains(u'%'));
        }
    }
}

}  // namespace

// The reports this program adds.
TEST(MessageCatalogueReportsTest, EveryReportHasATextWithItsInsertsInEveryLanguage) {
    ExpectTextsWithInserts({{1100, 0},
                            {1101, 0},
                            {1102, 0},
                            {1103, 0},
                            {1104, 0},
                            {1105, 2},
                            {1106, 0},
                            {1107, 2},
                            {1108, 1},
                            {1109, 0},
                            {1110, 3}});
}

// The CSV import's dialogs: the confirmation's line above the list, its tool tips, the notice
// after Add and the progress steps; the mapping's reading choices and preview.
TEST(MessageCatalogueReportsTest, TheCsvConfirmationTextsHaveTheirInsertsInEveryLanguage) {
    std::vector<std::pair<quint32, int>> texts = {
        {1140, 3}, {1152, 1}, {1153, 1}, {1154, 1}, {1155, 1}, {1156, 2}, {1157, 2}, {1148, 0},
        {1158, 0}, {1159, 0}, {1160, 1}, {1161, 0}, {1162, 0}, {1163, 0}, {1164, 0}};
    for (quint32 number = 1141; number <= 1145; ++number) {
        texts.emplace_back(number, 0);
    }
    for (const quint32 number : {1146u, 1147u, 1149u, 1150u, 1151u}) {
        texts.emplace_back(number, 1);
    }
    ExpectTextsWithInserts(texts);
}
