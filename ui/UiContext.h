#pragma once

#include <cstdint>
#include <optional>

#include <QFont>
#include <QString>

#include "platform/ProcessLocale.h"
#include "ui/MessageTexts.h"

class QWidget;

namespace platform {
class LanguageResources;
class MessageCatalogue;
}  // namespace platform

namespace ui {

// What every window and dialog of the editor is made with: the edition, its code page and sort
// order, the texts, the fonts and the window that owns the message boxes. Start-up settles it once
// and hands it down by reference; nothing below reads it from a global, the code page apart.
struct UiContext {
    // The edition: the interface language id (1041 the Japanese edition, with second names).
    std::uint32_t languageId = platform::kLanguageEnglish;
    // Start-up sets platform::CodePage() to the same value at the same time. That global stays:
    // the controls of framework/, the input rules of validate/ and the book's CSV reader and group
    // table read it, and they know no context (book/ and validate/ take only the edition).
    std::uint32_t codePage = 1252;
    // The locale the list's texts sort by.
    std::uint32_t sortLocale = 0x0409;
    const platform::MessageCatalogue* catalogue = nullptr;
    const platform::LanguageResources* resources = nullptr;
    // The font of the list and of the editors' entry fields; only code page 1250 has its own.
    std::optional<QFont> listFont;
    // The main window, owner of a message box when no dialog is open.
    QWidget* owner = nullptr;

    bool IsJapaneseEdition() const { return languageId == platform::kLanguageJapanese; }
    // In Traditional Chinese the program's own texts replace the catalogue's.
    bool UsesBuiltInTexts() const { return languageId == platform::kLanguageTChinese; }

    MessageTexts Texts() const;
    QString GetMessageText(std::uint32_t number) const { return Texts().GetMessageText(number); }
    QString FormatMessageText(std::uint32_t number, std::int32_t argument) const {
        return Texts().FormatMessageText(number, argument);
    }
    QString FormatMessageText(std::uint32_t number, const QStringList& inserts) const {
        return Texts().FormatMessageText(number, inserts);
    }
};

}  // namespace ui
