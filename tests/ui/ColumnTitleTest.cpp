#include "ui/ColumnTitle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/LanguageResources.h"
#include "platform/MessageCatalogue.h"
#include "platform/UserLanguage.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"

namespace {

using book::Side;
using ui::Field;
using ui::TitlePlace;

constexpr std::uint32_t kEnglish = 1033;
constexpr std::uint32_t kJapanese = 1041;
constexpr std::uint32_t kTChinese = 1028;

class ColumnTitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        const QString path = m_folder.filePath(QStringLiteral("BrevMsg"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const char* section : {"[1033]\n", "[1041]\n", "[1028]\n"}) {
            file.write(section);
            const QByteArray tag = QByteArray(section).mid(1, 4);
            for (int number = 400; number <= 405; ++number) {
                file.write(QByteArray::number(number) + "=" + tag + "-" +
                           QByteArray::number(number) + "\n");
            }
        }
        file.close();
        ASSERT_TRUE(m_catalogue.Load(path));
        m_resources.LoadBase(QByteArrayView("string/2000=Remark\n"));
    }

    ui::UiContext Context(std::uint32_t languageId, bool withResources = true) const {
        ui::UiContext context;
        context.languageId = languageId;
        context.catalogue = &m_catalogue;
        context.resources = withResources ? &m_resources : nullptr;
        return context;
    }

    QTemporaryDir m_folder;
    platform::MessageCatalogue m_catalogue;
    platform::LanguageResources m_resources;
};

TEST_F(ColumnTitleTest, EachEditionTitlesEachPlace) {
    struct Case {
        std::uint32_t languageId;
        Side side;
        Field field;
        TitlePlace place;
        const char* expected;
    };
    const Case cases[] = {
        {kEnglish, Side::Mail, Field::Name, TitlePlace::ListHeader, "1033-400"},
        {kEnglish, Side::Mail, Field::Number, TitlePlace::ListHeader, "1033-401"},
        {kEnglish, Side::Mail, Field::Address, TitlePlace::ListHeader, "1033-402"},
        {kEnglish, Side::Pc, Field::Address, TitlePlace::ListHeader, "1033-403"},
        {kEnglish, Side::Pc, Field::Folder, TitlePlace::ListHeader, "1033-405"},
        {kEnglish, Side::Mail, Field::Comment, TitlePlace::ListHeader, "1033-404"},
        // The catalogue's texts stand as they are in the mapping dialog too.
        {kEnglish, Side::Mail, Field::Address, TitlePlace::MappingBox, "1033-402"},
        {kJapanese, Side::Mail, Field::Name, TitlePlace::ListHeader, "1041-400"},
        {kTChinese, Side::Mail, Field::Name, TitlePlace::ListHeader, "名稱"},
        {kTChinese, Side::Mail, Field::Number, TitlePlace::ListHeader, "登記號碼﹝ID﹞"},
        {kTChinese, Side::Mail, Field::Address, TitlePlace::ListHeader, "電子郵件地址"},
        {kTChinese, Side::Mail, Field::Address, TitlePlace::MappingBox, "電子郵件地址 "},
        {kTChinese, Side::Pc, Field::Address, TitlePlace::ListHeader, "PC地址"},
        {kTChinese, Side::Pc, Field::Folder, TitlePlace::ListHeader, "儲存號碼"},
        {kTChinese, Side::Pc, Field::Comment, TitlePlace::ListHeader, "Remark"},
        {kTChinese, Side::Mail, Field::Comment, TitlePlace::MappingBox, "Remark"},
        // The mail side has no folder column.
        {kEnglish, Side::Mail, Field::Folder, TitlePlace::ListHeader, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ui::ColumnTitle(Context(c.languageId), c.side, c.field, c.place),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(ColumnTitleTest, ColumnsOfTheSideDescriptionTitleAsTheirFields) {
    const ui::UiContext context = Context(kTChinese);
    for (const Side side : {Side::Mail, Side::Pc}) {
        for (const ui::Column& column : ui::Describe(side).columns) {
            EXPECT_EQ(ui::ColumnTitle(context, column),
                      ui::ColumnTitle(context, side, column.field));
        }
    }
}

TEST_F(ColumnTitleTest, CommentWithoutResourcesIsEmpty) {
    EXPECT_EQ(ui::ColumnTitle(Context(kTChinese, false), Side::Mail, Field::Comment), QString());
}

TEST_F(ColumnTitleTest, JapaneseNamePartsFollowTheirPlace) {
    const ui::UiContext context = Context(kJapanese);
    EXPECT_EQ(ui::NamePartTitle(context, ui::NamePart::Roman, TitlePlace::ListHeader),
              QString::fromUtf8("1041-400 (ﾛｰﾏ字)"));
    EXPECT_EQ(ui::NamePartTitle(context, ui::NamePart::Roman, TitlePlace::MappingBox),
              QString::fromUtf8("1041-400 (ﾛｰﾏ字)"));
    EXPECT_EQ(ui::NamePartTitle(context, ui::NamePart::Japanese, TitlePlace::ListHeader),
              QString::fromUtf8("1041-400 (日本語)"));
    EXPECT_EQ(ui::NamePartTitle(context, ui::NamePart::Japanese, TitlePlace::MappingBox),
              QString::fromUtf8("1041-400(日本語)"));
}

}  // namespace
