#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "platform/LanguageResources.h"
#include "resources/LanguageResourcesTestSupport.h"

namespace {

using platform::LanguageResources;
using platform::ResourceTexts;
using platform::ResourceTextsRead;

const char* const kLanguageCodes[] = {"en", "de", "fr", "es", "it", "zh_TW"};

QString LanguageSourcePath(const char* code) {
    return QStringLiteral(BREVIA_RES_SOURCE_DIR "/lang/brevLC.%1.txt").arg(code);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSet<QString> KeySet(const ResourceTexts& texts) {
    return QSet<QString>(texts.keyBegin(), texts.keyEnd());
}

TEST(ShippedBaseTexts, HoldTheJapaneseMenuAndStringsExactly) {
    const ResourceTexts base = LoadShippedBase();
    const std::map<QString, QString> expected = {
        {"menu/128/0", "ﾌｧｲﾙ(&F)"},
        {"command/57603", "変更データの適用(&S)\tCtrl+S"},
        {"menu/128/0/2", "インポート"},
        {"command/57601", "Brevia"},
        {"command/32791", "CSVファイル"},
        {"command/57604", "名前を付けて保存(&A)..."},
        {"command/57665", "閉じる(&X)"},
        {"menu/128/1", "編集(&E)"},
        {"menu/128/1/3", "新規作成"},
        {"command/32789", "新規アドレス ...   Ins"},
        {"command/32790", "新規グループ ... Shift+Ins"},
        {"command/57634", "ｺﾋﾟｰ(&C)\tCtrl+C"},
        {"command/57637", "貼り付け(&P)\tCtrl+V"},
        {"menu/128/2", "表示(&V)"},
        {"command/32771", "MailAddress"},
        {"command/32772", "PC Address"},
        {"command/59392", "ﾂｰﾙ ﾊﾞｰ(&T)"},
        {"command/59393", "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
        {"menu/128/3", "ﾍﾙﾌﾟ(&H)"},
        {"command/57667", "ﾄﾋﾟｯｸの検索(&H)"},
        {"string/128", "AddrConfig\n\nAddrCo\n\n\nAddrConfig.Document\nAddrCo Document"},
        {"string/101", "PAGE"},
        {"dialog/100/version", "Version 1.30"},
        {"dialog/101/1029", "更新"},
        {"dialog/132/1023", "追加 >>"},
        {"dialog/132/1024", "<< 削除"},
        {"dialog/141/1023", "追加 >>"},
        {"dialog/141/1024", "<< 削除"},
        {"dialog/133/1032", "表示名称"},
        {"dialog/133/1004", "(英語)"},
        {"dialog/133/1007", "(日本語)"},
        {"dialog/133/1034", "登録番号"},
        {"dialog/133/1031", "PCアドレス"},
        {"dialog/133/1035", "フォルダー番号"},
        {"dialog/133/1033", "コメント"},
        {"dialog/133/1", "OK"},
        {"dialog/133/2", "ｷｬﾝｾﾙ"},
        {"dialog/145/1063", "アドレス帳のフィールド"},
        {"dialog/145/1064", "テキストフィールド"},
        {"dialog/146/1051", "アドレス帳に追加する"},
        {"dialog/146/1062", "編集"},
        {"dialog/146/1", "OK"},
        {"dialog/146/2", "戻る"},
        {"dialog/146/1065", "選択したアドレス数"},
        {"command/57609", "印刷プレビュー(&V)"},
        {"command/57607", "印刷(&P)...\tCtrl+P"},
    };
    for (const auto& [key, text] : expected) {
        EXPECT_EQ(base.value(key), text) << key.toStdString();
    }
    for (int id : {2000, 2001, 2002, 2003}) {
        EXPECT_FALSE(base.value("string/" + QString::number(id)).isEmpty()) << id;
    }
}

// The menu's and the toolbar's keys are checked with their shape, in the main window's tests.
TEST(ShippedBaseTexts, CoverEveryDialogControlAndNothingElse) {
    const ResourceTexts base = LoadShippedBase();

    // Each dialog: its title and exactly the labels and buttons it has.
    const std::map<int, std::set<int>> dialogs = {
        {100, {1}},
        {101, {1007, 1011, 1013, 1015, 1029}},
        {130, {1, 2, 1002, 1003, 1004, 1007, 1009, 1014}},
        {131, {1, 2, 1002, 1003, 1004, 1007, 1008, 1018, 1019, 1022}},
        {132, {1, 2, 1023, 1024, 1043, 1044}},
        {133, {1, 2, 1004, 1007, 1031, 1032, 1033, 1034, 1035}},
        {140, {1, 2, 1002, 1004, 1007, 1008, 1018, 1019, 1022, 1031, 1038}},
        {141, {1, 2, 1023, 1024, 1043, 1044}},
        {142, {1, 2, 1039, 1040}},
        {145, {1, 2, 1063, 1064}},
        {146, {1, 2, 1051, 1062, 1065}},
    };
    LanguageResources resources;
    ASSERT_TRUE(resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource)));
    QSet<QString> dialogKeys = {"dialog/100/product", "dialog/100/version"};
    for (const auto& [dialog, controls] : dialogs) {
        SCOPED_TRACE(dialog);
        const QList<int> ids = resources.ControlIds(dialog);
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), controls);
        if (dialog != 101) {  // the main form has no title of its own
            EXPECT_FALSE(resources.DialogTitle(dialog).isEmpty());
            dialogKeys.insert(QStringLiteral("dialog/%1/title").arg(dialog));
        }
        for (int control : controls) {
            dialogKeys.insert(QStringLiteral("dialog/%1/%2").arg(dialog).arg(control));
        }
    }
    ExpectSameKeys(KeysWithPrefix(base, "dialog/"), dialogKeys);

    for (const QString& key : KeySet(base)) {
        EXPECT_FALSE(base.value(key).isEmpty()) << key.toStdString();
    }
}

// The accelerator text after the tab, or the key name at the end of the two Insert items.
QString AcceleratorOf(const QString& key, const QString& text) {
    if (key == "command/32789" || key == "command/32790") {
        return text.section(' ', -1);
    }
    const qsizetype tab = text.indexOf('\t');
    return tab < 0 ? QString() : text.sliced(tab + 1);
}

// How each language names the keys on the menus, as its keyboards label them.
struct KeyNames {
    const char* code;
    const char* ctrl;
    const char* shift;
    const char* insert;
    const char* enter;
    const char* del;
};
constexpr KeyNames kKeyNames[] = {
    {"en", "Ctrl", "Shift", "Ins", "Enter", "Del"},
    {"de", "Strg", "Umschalt", "Einfg", "Eingabe", "Entf"},
    {"fr", "Ctrl", "Maj", "Inser", "Entrée", "Suppr"},
    {"es", "Ctrl", "Mayús", "Insert", "Intro", "Supr"},
    {"it", "Ctrl", "Maiusc", "Ins", "Invio", "Canc"},
    {"zh_TW", "Ctrl", "Shift", "Ins", "Enter", "Del"},
};

// The base's accelerator text ("Ctrl+S", "Shift+Ins") with the key names of `code`.
QString InLanguage(const QString& accelerator, const char* code) {
    const KeyNames* names = nullptr;
    for (const KeyNames& entry : kKeyNames) {
        if (QLatin1String(entry.code) == QLatin1String(code)) {
            names = &entry;
        }
    }
    if (names == nullptr || accelerator.isEmpty()) {
        return accelerator;
    }
    QStringList keys = accelerator.split('+');
    for (QString& part : keys) {
        if (part == "Ctrl") {
            part = QString::fromUtf8(names->ctrl);
        } else if (part == "Shift") {
            part = QString::fromUtf8(names->shift);
        } else if (part == "Ins") {
            part = QString::fromUtf8(names->insert);
        } else if (part == "Enter") {
            part = QString::fromUtf8(names->enter);
        } else if (part == "Del") {
            part = QString::fromUtf8(names->del);
        }
    }
    return keys.join('+');
}

TEST(ShippedLanguageFiles, TranslateEveryBaseKeyKeepingMnemonicsAndNamingKeysTheirWay) {
    const ResourceTexts base = LoadShippedBase();
    ASSERT_FALSE(base.isEmpty());
    for (const char* code : kLanguageCodes) {
        SCOPED_TRACE(code);
        ResourceTexts texts;
        ResourceTextsRead read;
        ASSERT_TRUE(platform::ReadResourceTextsFile(LanguageSourcePath(code), texts, &read));
        EXPECT_TRUE(read.complete) << "fault in line " << read.faultLine;
        ExpectSameKeys(KeySet(texts), KeySet(base));

        for (auto it = base.constBegin(); it != base.constEnd(); ++it) {
            const QString& key = it.key();
            const QString text = texts.value(key);
            EXPECT_FALSE(text.isEmpty()) << key.toStdString();
            EXPECT_EQ(text.trimmed(), text) << key.toStdString();
            EXPECT_EQ(AcceleratorOf(key, text), InLanguage(AcceleratorOf(key, it.value()), code))
                << key.toStdString();
            if (it.value().contains('&')) {
                const qsizetype amp = text.indexOf('&');
                EXPECT_EQ(text.count('&'), 1) << key.toStdString();
                ASSERT_GE(amp, 0) << key.toStdString();
                ASSERT_LT(amp + 1, text.size()) << key.toStdString();
                EXPECT_FALSE(text.at(amp + 1).isSpace()) << key.toStdString();
            }
        }
        // The document template string keeps its seven fields.
        EXPECT_EQ(texts.value("string/128").count('\n'), 6);
        EXPECT_TRUE(texts.value("dialog/100/version").endsWith("1.30"));
    }
}

TEST(ShippedLanguageFiles, GermanMenusNameTheKeysInGerman) {
    ResourceTexts texts;
    ASSERT_TRUE(platform::ReadResourceTextsFile(LanguageSourcePath("de"), texts));
    EXPECT_TRUE(texts.value("command/57603").endsWith("\tStrg+S"));
    EXPECT_TRUE(texts.value("command/57607").endsWith("\tStrg+P"));
    EXPECT_TRUE(texts.value("command/32789").endsWith("   Einfg"));
    EXPECT_TRUE(texts.value("command/32790").endsWith(" Umschalt+Einfg"));
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains("Ctrl") || text.contains("Shift") || text.endsWith("Ins"))
            << text.toStdString();
    }
}

TEST(ShippedLanguageFiles, EnglishTemplateStringIsExact) {
    ResourceTexts texts;
    ASSERT_TRUE(platform::ReadResourceTextsFile(LanguageSourcePath("en"), texts));
    EXPECT_EQ(texts.value("string/128"),
              "Brevia\n\nAddrCo\n\n\nAddrConfig.Document\nAddrCo Document");
}

TEST(ShippedLanguageFiles, BuildPutsThemBesideTheProgram) {
    std::vector<QByteArray> sources;
    for (const char* code : kLanguageCodes) {
        SCOPED_TRACE(code);
        sources.push_back(ReadAll(LanguageSourcePath(code)));
        ASSERT_FALSE(sources.back().isEmpty());
        EXPECT_EQ(ReadAll(QStringLiteral(BREVIA_BIN_DIR "/lang/brevLC.%1.txt").arg(code)),
                  sources.back());
    }
    // The configured language's file, unless the build is the Japanese edition.
    const QString installed = QStringLiteral(BREVIA_BIN_DIR "/brevLC");
    if (!QFile::exists(installed)) {
        GTEST_SKIP() << "no bin/brevLC: the Japanese edition runs on the base texts";
    }
    EXPECT_NE(std::find(sources.begin(), sources.end(), ReadAll(installed)), sources.end());
    LanguageResources resources;
    ASSERT_TRUE(resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource)));
    ResourceTextsRead read;
    ASSERT_TRUE(resources.LoadLanguageFileFrom(QStringLiteral(BREVIA_BIN_DIR), &read));
    EXPECT_TRUE(read.complete);
    EXPECT_TRUE(resources.HasLanguageFile());
}

}  // namespace
