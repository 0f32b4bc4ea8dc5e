#pragma once

#include <cstdint>
#include <optional>

#include <QFont>
#include <QString>

#include "platform/MessageCatalogue.h"
#include "ui/UiContext.h"

namespace platform {
class LanguageResources;
}

namespace app {

// The interface start-up settles before the main window: the language of the machine settings,
// its code page (also made the process code page, which the controls and the text rules read),
// the sort locale, the catalogue beside the program and the list font. Owns the catalogue the
// context points at, so it outlives every window made with the context.
class UiSetup {
public:
    UiSetup(const platform::LanguageResources& resources, const QString& programFolder);
    UiSetup(const UiSetup&) = delete;
    UiSetup& operator=(const UiSetup&) = delete;

    ui::UiContext& Context() { return m_context; }
    const platform::MessageCatalogue& Catalogue() const { return m_catalogue; }

private:
    platform::MessageCatalogue m_catalogue;
    ui::UiContext m_context;
};

// The entry font made for a code page: only the Central European one (1250) gets its own.
std::optional<QFont> ListFontFor(std::uint32_t codePage);

}  // namespace app
