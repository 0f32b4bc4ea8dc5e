#include "app/UiSetup.h"

#include <QCoreApplication>
#include <QTranslator>

#include "app/InterfaceLanguage.h"
#include "app/LanguageSetting.h"
#include "platform/LanguageResources.h"
#include "platform/ProcessLocale.h"
#include "platform/SortCollation.h"

namespace app {

UiSetup::UiSetup(platform::LanguageResources& resources, const QString& programFolder) {
    m_catalogue.Load(programFolder + QStringLiteral("/BrevMsg"));
    std::uint32_t languageId = platform::kLanguageEnglish;
    GetLanguageSetting(languageId);
    m_context.languageId = languageId;
    m_context.codePage = GetCodePageSetting(languageId);
    platform::SetCodePage(m_context.codePage);
    m_context.sortLocale = platform::SortLocaleFor(languageId, m_context.codePage);
    LoadLanguageFileFor(resources, programFolder, languageId);
    m_context.catalogue = &m_catalogue;
    m_context.resources = &resources;
    m_context.listFont = ListFontFor(m_context.codePage);

    auto translator = std::make_unique<QTranslator>();
    if (QCoreApplication::instance() != nullptr && LoadQtTranslations(*translator, languageId)) {
        QCoreApplication::installTranslator(translator.get());
        m_qtTranslator = std::move(translator);
    }
}

UiSetup::~UiSetup() {
    if (m_qtTranslator != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    }
}

std::optional<QFont> ListFontFor(std::uint32_t codePage) {
    if (codePage != 1250) {
        return std::nullopt;
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}

}  // namespace app
