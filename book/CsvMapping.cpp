#include "book/CsvMapping.h"

#include <optional>
#include <span>

#include <QString>
#include <QStringList>

#include "platform/CodePageText.h"
#include "platform/ProcessLocale.h"

namespace book {
namespace {

// The titles mail programs, webmail exports and spreadsheets give these columns, in the seven
// interface languages (English, Japanese, Traditional Chinese, German, French, Italian, Spanish).
// They are compared without case and spaces, so one spelling stands for "E-mail address" and
// "E-Mail Address".
constexpr const char* kAddressTitles[] = {
    "E-mail Address", "E-mail", "Email", "Email Address", "Primary Email", "E-mail 1 - Value",
    "Mail", "Mail Address",
    // ja
    "メールアドレス", "電子メールアドレス", "電子メール", "Eメール", "Eメールアドレス", "メール",
    // zh_TW
    "電子郵件地址", "電子郵件", "郵件地址", "電郵地址",
    // de
    "E-Mail-Adresse", "E-Mail Adresse", "E-Mail", "Mailadresse", "E-Mail-Adresse 1",
    // fr
    "Adresse e-mail", "Adresse électronique", "Adresse de messagerie", "Adresse mail", "Courriel",
    // it
    "Indirizzo e-mail", "Indirizzo email", "Indirizzo di posta elettronica", "Posta elettronica",
    // es
    "Dirección de correo electrónico", "Correo electrónico", "Dirección de correo", "Correo"};

// Names in three tiers: a display name is what the book shows, a full name the next best, and a
// plain "name" last (in some languages it is also the family name of a split export).
constexpr const char* kDisplayNameTitles[] = {
    "Display Name",    "表示名",      "顯示名稱",          "Anzeigename",
    "Nom d'affichage", "Nom affiché", "Nome visualizzato", "Nombre para mostrar"};
constexpr const char* kFullNameTitles[] = {
    "Full Name",          "氏名",        "姓名",          "全名",
    "Vollständiger Name", "Nom complet", "Nome completo", "Nombre completo"};
constexpr const char* kPlainNameTitles[] = {"Name", "名前", "名稱", "Nom", "Nome", "Nombre"};

// The reading of a Japanese name, which the Japanese edition keeps as the second name.
constexpr const char* kReadingTitles[] = {"よみ",         "フリガナ",   "Yomi",     "ふりがな",
                                          "読み",         "ヨミ",       "よみがな", "Furigana",
                                          "表示名(よみ)", "氏名(よみ)", "Yomi Name"};

// The form in which titles and words are compared.
QString Folded(const QString& text) {
    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace()) {
            folded.append(c);
        }
    }
    // Full-width brackets and letters compare as their ASCII forms.
    return folded.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

QStringList FoldedWords(std::span<const char* const> words) {
    QStringList folded;
    for (const char* word : words) {
        folded.append(Folded(QString::fromUtf8(word)));
    }
    return folded;
}

// The first column whose title is one of `words`.
std::optional<std::int32_t> FindTitle(const QStringList& titles,
                                      std::span<const char* const> words) {
    const QStringList folded = FoldedWords(words);
    for (qsizetype column = 0; column < titles.size(); ++column) {
        if (!titles[column].isEmpty() && folded.contains(titles[column])) {
            return static_cast<std::int32_t>(column);
        }
    }
    return std::nullopt;
}

}  // namespace

CsvColumns GuessCsvColumns(const std::vector<std::string>& titles, Edition edition) {
    CsvColumns columns;
    const auto count = static_cast<std::int32_t>(titles.size());
    if (count == 0) {
        return columns;
    }
    QStringList folded;
    folded.reserve(count);
    for (const std::string& title : titles) {
        folded.append(Folded(platform::DecodeForDisplay(title, platform::CodePage())));
    }
    const bool japanese = edition == Edition::Japanese;
    // The defaults of the mapping dialog, column 0 where the wanted one does not exist.
    const auto orFirst = [count](std::int32_t column) { return column < count ? column : 0; };
    columns.nameColumn = 0;
    columns.addressColumn = orFirst(japanese ? 2 : 1);
    if (japanese) {
        columns.name2Column = orFirst(1);
    }
    if (const auto address = FindTitle(folded, kAddressTitles)) {
        columns.addressColumn = *address;
    }
    for (const auto& tier : {std::span<const char* const>(kDisplayNameTitles),
                             std::span<const char* const>(kFullNameTitles),
                             std::span<const char* const>(kPlainNameTitles)}) {
        if (const auto name = FindTitle(folded, tier)) {
            columns.nameColumn = *name;
            break;
        }
    }
    if (japanese) {
        if (const auto reading = FindTitle(folded, kReadingTitles)) {
            columns.name2Column = *reading;
        } else if (columns.name2Column == columns.addressColumn) {
            // The default under the address found would cut every address as a name; the name
            // column is the nearest thing to a reading the file has.
            columns.name2Column = columns.nameColumn;
        }
    }
    return columns;
}

}  // namespace book
