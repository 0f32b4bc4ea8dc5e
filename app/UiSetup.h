#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QFont>
#include <QString>

#include "platform/MessageCatalogue.h"
#include "ui/UiContext.h"

class QTranslator;

namespace platform {
class LanguageResources;
}

namespace app {

// The interface start-up settles before the main window: the language of the machine settings,
// the code page (the machine's CodePage setting, else the language's own; also made the process
// code page, which the controls and the text rules read), the sort locale, the catalogue and the
// language file of that language, Qt's own translations of it and the list font. Owns the
// catalogue the context points at, so it outlives every window made with the context.
class UiSetup {
public:
    // `resources` hold the base texts; the language file of the interface language found in
    // `programFolder` replaces their language texts.
    UiSetup(platform::LanguageResources& resources, const QString& programFolder);
    ~UiSetup();
    UiSetup(const UiSetup&) = delete;
    UiSetup& operator=(const UiSetup&) = delete;

    ui::UiContext& Context() { return m_context; }
    const platform::MessageCatalogue& Catalogue() const { return m_catalogue; }
    // Whether Qt's own texts are in the interface language (English needs none).
    bool HasQtTranslations() const { return m_qtTranslator != nullptr; }

private:
    platform::MessageCatalogue m_catalogue;
    ui::UiContext m_context;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

// The entry font made for a code page: only the Central European one (1250) gets its own.
std::optional<QFont> ListFontFor(std::uint32_t codePage);

}  // namespace app
