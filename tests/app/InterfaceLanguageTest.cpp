// The language file and Qt's own texts of the interface language.
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include "AppTestSupport.h"
#include "app/InterfaceLanguage.h"
#include "framework/CommandIds.h"
#include "platform/ProcessLocale.h"
#include "support/ByteFiles.h"

namespace {

using apptest::AppTest;
using apptest::Catalogue;

const char* const kCodes[] = {"en", "de", "fr", "es", "it", "zh_TW"};

struct Edition {
    const char* language;
    std::uint32_t id;
    const char* code;
};

const Edition kEditions[] = {
    {"English", 1033, "en"}, {"Japanese", 1041, "ja"}, {"TChinese", 1028, "zh_TW"},
    {"German", 1031, "de"},  {"French", 1036, "fr"},   {"Spanish", 1034, "es"},
    {"Italian", 1040, "it"},
};

class InterfaceLanguageTest : public AppTest {
protected:
    // The six language files laid out as the build and the package lay them out.
    void PutLanguageFiles() {
        ASSERT_TRUE(QDir(ProgramFolder()).mkpath(QStringLiteral("lang")));
        for (const char* code : kCodes) {
            const QString name = QStringLiteral("lang/brevLC.%1.txt").arg(code);
            QFile::remove(ProgramFolder() + QLatin1Char('/') + name);
            ASSERT_TRUE(
                QFile::copy(apptest::BinFile(name), ProgramFolder() + QLatin1Char('/') + name));
        }
    }
};

TEST(LanguageFileChoice, TheInterfaceLanguagesFileUnlessABrevLCStandsBesideTheProgram) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Edition& edition : kEditions) {
        SCOPED_TRACE(edition.language);
        const QString expected =
            edition.id == platform::kLanguageJapanese
                ? QString()
                : folder.filePath(QStringLiteral("lang/brevLC.%1.txt").arg(edition.code));
        EXPECT_EQ(app::LanguageFileFor(folder.path(), edition.id), expected);
    }
    // A folder of that name is no language file; a file is, for every edition.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("brevLC")));
    EXPECT_EQ(app::LanguageFileFor(folder.path(), 1031), folder.filePath("lang/brevLC.de.txt"));
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("brevLC")));
    ASSERT_NO_FATAL_FAILURE(
        testsupport::WriteBytes(folder.filePath("brevLC"), QByteArray("string/101=P\n")));
    for (const Edition& edition : kEditions) {
        EXPECT_EQ(app::LanguageFileFor(folder.path(), edition.id), folder.filePath("brevLC"));
    }
}

TEST_F(InterfaceLanguageTest, StartUpLoadsTheFileOfTheInterfaceLanguage) {
    PutLanguageFiles();
    for (const Edition& edition : kEditions) {
        SCOPED_TRACE(edition.language);
        auto frame = CreateFrameIn(QString::fromLatin1(edition.language), Catalogue::Shipped);
        ASSERT_NE(frame, nullptr);
        const bool japanese = edition.id == platform::kLanguageJapanese;
        EXPECT_EQ(m_resources.HasLanguageFile(), !japanese);
        platform::ResourceTexts own;
        if (!japanese) {
            ASSERT_TRUE(platform::ReadResourceTextsFile(
                apptest::BinFile(QStringLiteral("lang/brevLC.%1.txt").arg(edition.code)), own));
        } else {
            ASSERT_TRUE(platform::ReadResourceTextsFile(
                QString::fromLatin1(platform::kBaseTextsResource), own));
        }
        EXPECT_EQ(frame->Commands().MenuText(framework::ID_FILE_APPLY),
                  own.value(QStringLiteral("command/57603")));
        EXPECT_EQ(frame->Commands().MenuText(framework::ID_APP_ABOUT),
                  own.value(QStringLiteral("command/57664")));
    }

    // A brevLC beside the program is the administrator's choice and wins.
    PutLanguageFile(QStringLiteral("de"));
    auto frame = CreateFrameIn(QStringLiteral("French"), Catalogue::Shipped);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Commands().MenuText(framework::ID_FILE_APPLY),
              m_resources.Text(QStringLiteral("command/57603")));
    platform::ResourceTexts german;
    ASSERT_TRUE(platform::ReadResourceTextsFile(apptest::BinFile("lang/brevLC.de.txt"), german));
    EXPECT_EQ(m_resources.Text(QStringLiteral("command/57603")), german.value("command/57603"));
}

TEST_F(InterfaceLanguageTest, QtsOwnTextsFollowTheInterfaceLanguage) {
    struct Case {
        const char* language;
        const char* cancel;
    };
    const Case cases[] = {
        {"German", "Abbrechen"}, {"Japanese", "キャンセル"}, {"TChinese", "取消"},
        {"French", "Annuler"},   {"English", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        m_setups.clear();
        SetLanguage(QString::fromLatin1(c.language));
        PutCatalogue(Catalogue::Shipped);
        StartUpContext();
        EXPECT_EQ(m_setups.back()->HasQtTranslations(), std::string(c.language) != "English");
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                  QString::fromUtf8(c.cancel));
    }
    m_setups.clear();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel")
        << "the translations go with the start-up that loaded them";
}

}  // namespace
