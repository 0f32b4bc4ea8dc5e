#include "platform/SortCollation.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <QChar>
#include <QCollator>
#include <QLocale>
#include <QString>

#include <unicode/ucol.h>

#include "platform/CodePageText.h"
#include "platform/MultiByte.h"
#include "platform/UserLanguage.h"

namespace platform {
namespace {

// True when the byte starts a double-byte character: it has at least one legal trail byte.
bool IsLeadByte(unsigned char byte, std::uint32_t codePage) {
    for (unsigned trail = 0x40; trail <= 0xFF; ++trail) {
        if (IsLegalDoubleByte(static_cast<std::uint16_t>((byte << 8) | trail), codePage)) {
            return true;
        }
    }
    return false;
}

// Symbols, punctuation and white space vanish; so do the marks that decomposition splits off a
// letter. Letters, digits and the remaining controls stay.
bool IsDropped(char32_t codePoint) {
    if (QChar::isSpace(codePoint)) {
        return true;
    }
    switch (QChar::category(codePoint)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Format:  // the soft hyphen, an invisible hyphenation point
        case QChar::Punctuation_Connector:
        case QChar::Punctuation_Dash:
        case QChar::Punctuation_Open:
        case QChar::Punctuation_Close:
        case QChar::Punctuation_InitialQuote:
        case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other:
        case QChar::Symbol_Math:
        case QChar::Symbol_Currency:
        case QChar::Symbol_Modifier:
        case QChar::Symbol_Other:
            return true;
        default:
            return false;
    }
}

std::string BuildMapping(unsigned char byte, std::uint32_t codePage) {
    // NUL as a terminated text is the empty text.
    if (byte == 0 || (IsDoubleByteCodePage(codePage) && IsLeadByte(byte, codePage))) {
        return {};
    }
    const char raw = static_cast<char>(byte);
    const std::optional<QString> decoded = DecodeCodePage(std::string_view(&raw, 1), codePage);
    if (!decoded) {
        return {};
    }
    QString kept;
    for (const char32_t codePoint : decoded->normalized(QString::NormalizationForm_D).toUcs4()) {
        if (!IsDropped(codePoint)) {
            kept += QString::fromUcs4(&codePoint, 1);
        }
    }
    if (kept.isEmpty()) {
        return {};
    }
    return EncodeCodePage(kept, codePage).value_or(std::string());
}

std::unique_ptr<SortByteTable> BuildTable(std::uint32_t codePage) {
    auto table = std::make_unique<SortByteTable>();
    for (unsigned byte = 0; byte < table->size(); ++byte) {
        (*table)[byte] = BuildMapping(static_cast<unsigned char>(byte), codePage);
    }
    return table;
}

struct LocaleName {
    std::uint16_t id;
    const char* name;
};

// Sublanguages whose collation differs from the language's default country.
constexpr LocaleName kSublanguages[] = {
    {0x0404, "zh_TW"},      {0x0C04, "zh_HK"},      {0x0804, "zh_CN"},
    {0x0809, "en_GB"},      {0x0816, "pt_PT"},      {0x0814, "nn_NO"},
    {0x081A, "sr_Latn_RS"}, {0x0C1A, "sr_Cyrl_RS"}, {0x083C, "ga_IE"},
};

// Primary language ids; the language's default country supplies the rest.
constexpr LocaleName kLanguages[] = {
    {0x01, "ar"}, {0x02, "bg"}, {0x03, "ca"},    {0x04, "zh_CN"}, {0x05, "cs"}, {0x06, "da"},
    {0x07, "de"}, {0x08, "el"}, {0x09, "en_US"}, {0x0A, "es_ES"}, {0x0B, "fi"}, {0x0C, "fr_FR"},
    {0x0D, "he"}, {0x0E, "hu"}, {0x0F, "is"},    {0x10, "it"},    {0x11, "ja"}, {0x12, "ko"},
    {0x13, "nl"}, {0x14, "nb"}, {0x15, "pl"},    {0x16, "pt_BR"}, {0x18, "ro"}, {0x19, "ru"},
    {0x1A, "hr"}, {0x1B, "sk"}, {0x1C, "sq"},    {0x1D, "sv"},    {0x1E, "th"}, {0x1F, "tr"},
    {0x20, "ur"}, {0x21, "id"}, {0x22, "uk"},    {0x23, "be"},    {0x24, "sl"}, {0x25, "et"},
    {0x26, "lv"}, {0x27, "lt"}, {0x29, "fa"},    {0x2A, "vi"},    {0x2B, "hy"}, {0x2D, "eu"},
    {0x2F, "mk"}, {0x36, "af"}, {0x37, "ka"},    {0x39, "hi"},    {0x3A, "mt"}, {0x3C, "ga"},
    {0x3E, "ms"}, {0x3F, "kk"}, {0x41, "sw"},    {0x45, "bn"},    {0x49, "ta"}, {0x52, "cy"},
    {0x56, "gl"},
};

QLocale LocaleForSortLocale(std::uint32_t sortLocale) {
    const auto id = static_cast<std::uint16_t>(sortLocale & 0xFFFFu);
    for (const LocaleName& entry : kSublanguages) {
        if (entry.id == id) {
            return QLocale(QString::fromLatin1(entry.name));
        }
    }
    const std::uint16_t primary = PrimaryLanguageId(id);
    for (const LocaleName& entry : kLanguages) {
        if (entry.id == primary) {
            return QLocale(QString::fromLatin1(entry.name));
        }
    }
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// One collator per thread and locale: a collator prepares itself lazily on first use, which is
// not safe to share between threads.
const QCollator& CollatorFor(std::uint32_t sortLocale) {
    thread_local std::unordered_map<std::uint32_t, QCollator> collators;
    auto found = collators.find(sortLocale);
    if (found == collators.end()) {
        QCollator collator(LocaleForSortLocale(sortLocale));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        found = collators.emplace(sortLocale, std::move(collator)).first;
    }
    return found->second;
}

}  // namespace

std::uint32_t SortLocaleFor(std::uint32_t languageId, std::uint32_t codePage) {
    if (codePage == 1250) {
        return GetUserDefaultLangID();
    }
    return 0x0400u | (languageId & 0xFFu);
}

const SortByteTable& SortByteTableFor(std::uint32_t sortLocale, std::uint32_t codePage) {
    const std::uint64_t key = (static_cast<std::uint64_t>(sortLocale) << 32) | codePage;
    // A sort asks for the same table again and again; the last one a thread used needs no lock.
    thread_local std::uint64_t lastKey = 0;
    thread_local const SortByteTable* lastTable = nullptr;
    if (lastTable != nullptr && lastKey == key) {
        return *lastTable;
    }
    static std::mutex mutex;
    static std::map<std::uint64_t, std::unique_ptr<SortByteTable>> tables;
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<SortByteTable>& table = tables[key];
    if (!table) {
        table = BuildTable(codePage);
    }
    lastKey = key;
    lastTable = table.get();
    return *table;
}

std::string MapSortByte(unsigned char byte, std::uint32_t sortLocale, std::uint32_t codePage) {
    return SortByteTableFor(sortLocale, codePage)[byte];
}

int MbsICollate(std::string_view a, std::string_view b, std::uint32_t sortLocale,
                std::uint32_t codePage) {
    const int result = CollatorFor(sortLocale)
                           .compare(DecodeForDisplay(a, codePage), DecodeForDisplay(b, codePage));
    return (result > 0) - (result < 0);
}

namespace {

// The collator's own settings, opened in ICU itself so that its sort keys can lie side by side in
// a few large blocks: a million keys as QCollatorSortKey objects take several times their bytes.
// The settings are QCollator's: normalisation on, letter case ignored (the secondary strength),
// digits as characters, punctuation counted. One collator per thread and locale, as above.
UCollator* SortKeyCollatorFor(std::uint32_t sortLocale) {
    struct Closer {
        void operator()(UCollator* collator) const { ucol_close(collator); }
    };
    thread_local std::unordered_map<std::uint32_t, std::unique_ptr<UCollator, Closer>> collators;
    auto found = collators.find(sortLocale);
    if (found == collators.end()) {
        QString name = LocaleForSortLocale(sortLocale).bcp47Name();
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        UErrorCode status = U_ZERO_ERROR;
        UCollator* collator = ucol_open(name.toLatin1().constData(), &status);
        if (U_SUCCESS(status)) {
            ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
            ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
            ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
            ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        }
        if (U_FAILURE(status)) {
            ucol_close(collator);
            collator = nullptr;
        }
        found = collators.emplace(sortLocale, std::unique_ptr<UCollator, Closer>(collator)).first;
    }
    return found->second.get();
}

}  // namespace

// Sort keys where the collator can make them, their bytes in blocks of their own; texts decoded
// once where it cannot (they are then compared by the collator, pair by pair).
struct CollationKeys::Keys {
    static constexpr std::size_t kBlockBytes = 1 << 20;

    const QCollator& collator;
    UCollator* keyMaker = nullptr;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
    std::size_t blockUsed = kBlockBytes;
    std::vector<const std::uint8_t*> starts;
    std::vector<std::uint32_t> lengths;
    std::vector<QString> texts;
    std::vector<std::uint8_t> scratch = std::vector<std::uint8_t>(256);

    Keys(const QCollator& from, UCollator* maker) : collator(from), keyMaker(maker) {}

    void Keep(const std::uint8_t* key, std::size_t length) {
        if (kBlockBytes - blockUsed < length) {
            blocks.push_back(std::make_unique<std::uint8_t[]>(std::max(length, kBlockBytes)));
            blockUsed = 0;
        }
        std::uint8_t* at = blocks.back().get() + blockUsed;
        std::memcpy(at, key, length);
        blockUsed += length;
        starts.push_back(at);
        lengths.push_back(static_cast<std::uint32_t>(length));
    }
};

CollationKeys::CollationKeys(std::uint32_t sortLocale, std::uint32_t codePage)
    : m_codePage(codePage),
      m_keys(std::make_unique<Keys>(CollatorFor(sortLocale), SortKeyCollatorFor(sortLocale))) {}

CollationKeys::~CollationKeys() = default;

void CollationKeys::Reserve(std::size_t count) {
    m_empty.reserve(count);
    if (m_keys->keyMaker != nullptr) {
        m_keys->starts.reserve(count);
        m_keys->lengths.reserve(count);
    } else {
        m_keys->texts.reserve(count);
    }
}

void CollationKeys::Add(std::string_view text) {
    QString decoded = DecodeForDisplay(text, m_codePage);
    m_empty.push_back(decoded.isEmpty());
    if (m_keys->keyMaker == nullptr) {
        m_keys->texts.push_back(std::move(decoded));
        return;
    }
    const auto* units = reinterpret_cast<const UChar*>(decoded.utf16());
    const auto count = static_cast<std::int32_t>(decoded.size());
    std::vector<std::uint8_t>& scratch = m_keys->scratch;
    std::int32_t length = ucol_getSortKey(m_keys->keyMaker, units, count, scratch.data(),
                                          static_cast<std::int32_t>(scratch.size()));
    if (length > static_cast<std::int32_t>(scratch.size())) {
        scratch.resize(static_cast<std::size_t>(length));
        length = ucol_getSortKey(m_keys->keyMaker, units, count, scratch.data(),
                                 static_cast<std::int32_t>(scratch.size()));
    }
    m_keys->Keep(scratch.data(), static_cast<std::size_t>(std::max(length, 0)));
}

int CollationKeys::Compare(std::size_t i, std::size_t j) const {
    const bool emptyI = m_empty[i];
    const bool emptyJ = m_empty[j];
    if (emptyI || emptyJ) {
        return emptyI == emptyJ ? 0 : (emptyI ? -1 : 1);
    }
    int result = 0;
    if (m_keys->keyMaker != nullptr) {
        // Sort keys compare as byte strings.
        const std::uint32_t lengthI = m_keys->lengths[i];
        const std::uint32_t lengthJ = m_keys->lengths[j];
        result = std::memcmp(m_keys->starts[i], m_keys->starts[j], std::min(lengthI, lengthJ));
        if (result == 0) {
            result = lengthI < lengthJ ? -1 : (lengthI > lengthJ ? 1 : 0);
        }
    } else {
        result = m_keys->collator.compare(m_keys->texts[i], m_keys->texts[j]);
    }
    return (result > 0) - (result < 0);
}

}  // namespace platform
