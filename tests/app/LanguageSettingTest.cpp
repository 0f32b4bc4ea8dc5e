#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AppTestSupport.h"
#include "app/LanguageSetting.h"

namespace {

using apptest::AppTest;

using LanguageSettingTest = AppTest;

TEST_F(LanguageSettingTest, LanguageNameInAnyLetterCaseOtherwiseEnglish) {
    struct Case {
        const char* name;
        std::uint32_t id;
    };
    const Case cases[] = {
        {"Japanese", 1041},
        {"japanese", 1041},
        {"JAPANESE", 1041},
        {"english", 1033},
        {"fRENCH", 1036},
        {"German", 1031},
        {"SPANISH", 1034},
        {"italian", 1040},
        {"tchinese", 1028},
        {"TChinese", 1028},
        // Names outside the table, and an empty value, are English.
        {"Chinese", 1033},
        {"Japan", 1033},
        {"Japanese2", 1033},
        {"", 1033},
        // Only letter case is ignored: a name spelt with other characters names no language.
        {"Japaneſe", 1033},
        {"Ｊａｐａｎｅｓｅ", 1033},
    };
    // The user's own language plays no part once the settings exist.
    SetLocaleVariable("LC_ALL", "de_DE.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLanguage(QString::fromUtf8(c.name));
        std::uint32_t id = 0;
        EXPECT_EQ(GetLanguageSetting(id), 1);
        EXPECT_EQ(id, c.id);
    }
}

TEST_F(LanguageSettingTest, MissingSettingsTakeThePrimaryLanguageOfTheUsersLocale) {
    struct Case {
        const char* variable;
        const char* locale;
        std::uint32_t id;
    };
    const Case cases[] = {
        {"LC_ALL", "ja_JP.UTF-8", 1041},
        // Every Chinese, whatever the script or the country.
        {"LC_ALL", "zh_TW.UTF-8", 1028},
        {"LC_ALL", "zh_CN.UTF-8", 1028},
        {"LANG", "zh_HK.Big5", 1028},
        {"LC_MESSAGES", "zh_SG", 1028},
        {"LC_ALL", "de_AT.UTF-8", 1031},
        {"LANG", "fr_CA.UTF-8", 1036},
        {"LC_ALL", "es_MX", 1034},
        {"LC_ALL", "it_CH.UTF-8", 1040},
        {"LC_ALL", "en_GB.UTF-8", 1033},
        {"LC_ALL", "ko_KR.UTF-8", 1033},
        {"LC_ALL", "pt_BR.UTF-8", 1033},
        {"LC_ALL", "C", 1033},
    };
    RemoveSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.locale);
        SetLocaleVariable(c.variable, c.locale);
        std::uint32_t id = 0;
        EXPECT_EQ(GetLanguageSetting(id), 1);
        EXPECT_EQ(id, c.id);
    }
}

TEST_F(LanguageSettingTest, ValueNameInAnyLetterCase) {
    for (const char* line : {"language=Japanese", "LANGUAGE=japanese", "LaNgUaGe=JAPANESE"}) {
        SCOPED_TRACE(line);
        WriteSettings({QString::fromLatin1(line)});
        std::uint32_t id = 0;
        EXPECT_EQ(GetLanguageSetting(id), 1);
        EXPECT_EQ(id, 1041u);
    }
}

// A settings file that cannot be read is one that does not open: the user's language, result 1.
// Root reads every file, so the lookup runs as another user.
TEST_F(LanguageSettingTest, UnreadableSettingsTakeTheUsersLanguage) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play a second user";
    }
    WriteSettings({QStringLiteral("Language=German")});
    const QString file = SettingsFolder() + QStringLiteral("/Halvorn/Brevia.conf");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    // Every folder on the way may be passed: only the file itself is closed to the other user.
    for (QDir folder = QFileInfo(file).dir(); folder.path() != QDir::tempPath() && !folder.isRoot();
         folder.cdUp()) {
        QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::ExeOther);
    }
    SetLocaleVariable("LC_ALL", "ja_JP.UTF-8");
    const pid_t child = ::fork();
    if (child == 0) {
        std::uint32_t id = 0;
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        const int found = GetLanguageSetting(id);
        ::_exit(found != 1 ? 1 : id != 1041u ? 2 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: result not 1, 2: not the user's language, 3: no user";
}

TEST_F(LanguageSettingTest, SettingsWithoutLanguageGiveEnglishAndResultZero) {
    SetLocaleVariable("LC_ALL", "ja_JP.UTF-8");
    for (const QStringList& lines :
         {QStringList{QStringLiteral("InstallPath=/opt/brevia")}, QStringList{}}) {
        SCOPED_TRACE(lines.join(u',').toStdString());
        WriteSettings(lines);
        std::uint32_t id = 0;
        EXPECT_EQ(GetLanguageSetting(id), 0);
        EXPECT_EQ(id, 1033u);
    }
}

TEST_F(LanguageSettingTest, InstallPathOnlyWhenTheSettingsHoldIt) {
    std::string path = "unchanged";
    RemoveSettings();
    EXPECT_EQ(GetInstallPath(path), 0);
    SetLanguage(QStringLiteral("German"));
    EXPECT_EQ(GetInstallPath(path), 0);
    EXPECT_EQ(path, "unchanged");
    WriteSettings({QStringLiteral("Language=German"), QStringLiteral("InstallPath=/opt/Brevia")});
    EXPECT_EQ(GetInstallPath(path), 1);
    EXPECT_EQ(path, "/opt/Brevia");
}

}  // namespace
