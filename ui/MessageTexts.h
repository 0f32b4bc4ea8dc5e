#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

namespace platform {
class MessageCatalogue;
}

// Looks up operator-visible texts by number in the catalogue, in the interface language. Without a
// catalogue every text is empty.
class MessageTexts {
public:
    void SetCatalogue(const platform::MessageCatalogue* catalogue) { m_catalogue = catalogue; }
    void SetLanguageId(std::uint32_t languageId) { m_languageId = languageId; }
    std::uint32_t LanguageId() const { return m_languageId; }

    // The catalogue text, inserts untouched; number 312 in the Japanese edition is built in.
    QString GetMessageText(std::uint32_t number) const;
    // The catalogue text with its one insert %1 filled with the number (1001 and 1002).
    QString FormatMessageText(std::uint32_t number, std::int32_t argument) const;
    // The catalogue text with %1, %2, ... filled in order.
    QString FormatMessageText(std::uint32_t number, const QStringList& inserts) const;

private:
    const platform::MessageCatalogue* m_catalogue = nullptr;
    std::uint32_t m_languageId = 1033;
};
