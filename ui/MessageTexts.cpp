#include "ui/MessageTexts.h"

#include "platform/MessageCatalogue.h"
#include "platform/ProcessLocale.h"
#include "ui/BuiltInTexts.h"

QString MessageTexts::GetMessageText(std::uint32_t number) const {
    if (number == 312 && m_languageId == platform::kLanguageJapanese) {
        return QString::fromUtf8(ui::kJapaneseBookFieldsLabel);
    }
    if (m_catalogue == nullptr || !m_catalogue->IsLoaded()) {
        return QString();
    }
    return m_catalogue->Text(number, m_languageId);
}

QString MessageTexts::FormatMessageText(std::uint32_t number, std::int32_t argument) const {
    if (m_catalogue == nullptr || !m_catalogue->IsLoaded()) {
        return QString();
    }
    return m_catalogue->Format(number, m_languageId, QStringList{QString::number(argument)});
}

QString MessageTexts::FormatMessageText(std::uint32_t number, const QStringList& inserts) const {
    if (m_catalogue == nullptr || !m_catalogue->IsLoaded()) {
        return QString();
    }
    return m_catalogue->Format(number, m_languageId, inserts);
}
