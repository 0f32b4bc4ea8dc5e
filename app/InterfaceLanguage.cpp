#include "app/InterfaceLanguage.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/LanguageResources.h"
#include "platform/ProcessLocale.h"

namespace app {

QString LanguageCode(std::uint32_t languageId) {
    switch (languageId) {
        case platform::kLanguageJapanese:
            return QStringLiteral("ja");
        case platform::kLanguageTChinese:
            return QStringLiteral("zh_TW");
        case platform::kLanguageGerman:
            return QStringLiteral("de");
        case platform::kLanguageFrench:
            return QStringLiteral("fr");
        case platform::kLanguageSpanish:
            return QStringLiteral("es");
        case platform::kLanguageItalian:
            return QStringLiteral("it");
        default:
            return QStringLiteral("en");
    }
}

QString LanguageFileFor(const QString& folder, std::uint32_t languageId) {
    const QDir dir(folder);
    const QString beside = dir.filePath(QString::fromLatin1(platform::kLanguageFileName));
    if (QFileInfo(beside).isFile()) {
        return beside;
    }
    if (languageId == platform::kLanguageJapanese) {
        return {};
    }
    return dir.filePath(QStringLiteral("%1/%2.%3.txt")
                            .arg(QString::fromLatin1(kLanguageFilesFolder),
                                 QString::fromLatin1(platform::kLanguageFileName),
                                 LanguageCode(languageId)));
}

bool LoadLanguageFileFor(platform::LanguageResources& resources, const QString& folder,
                         std::uint32_t languageId) {
    // An empty path drops the language texts, so a reload never keeps another language's.
    return resources.LoadLanguageFile(LanguageFileFor(folder, languageId));
}

bool LoadQtTranslations(QTranslator& translator, std::uint32_t languageId) {
    if (languageId == platform::kLanguageEnglish) {
        return false;  // Qt's own texts are English
    }
    return translator.load(QStringLiteral("qt_") + LanguageCode(languageId),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace app
