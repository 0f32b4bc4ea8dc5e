// What a CSV file suggests before the operator chooses: its character set, its separator and the
// columns its titles name; and the rows a preview shows.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QString>
#include <QTemporaryDir>

#include "BookTestSupport.h"
#include "book/CsvFile.h"
#include "book/CsvMapping.h"
#include "book/CsvRowTable.h"
#include "platform/ProcessLocale.h"

namespace booktest {
namespace {

using book::CsvColumns;
using book::CsvEncoding;
using book::CsvReadOptions;
using book::CsvSeparator;

// UTF-8 text as UTF-16 bytes, with the byte-order mark when asked.
std::string Utf16(std::string_view utf8, bool bigEndian, bool mark = true) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

class CsvGuessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        platform::SetCodePage(1252);
    }
    void TearDown() override { platform::SetCodePage(1252); }

    std::string File(std::string_view bytes) const {
        const std::string path = m_temp.filePath(QStringLiteral("in.csv")).toStdString();
        WriteBytes(path, bytes);
        return path;
    }

    QTemporaryDir m_temp;
};

TEST_F(CsvGuessTest, TheBytesSuggestTheCharacterSet) {
    struct Case {
        const char* what;
        std::string file;
        std::uint32_t codePage;
        CsvEncoding encoding;
        std::string firstName;  // the second record's first field, in the code page
    };
    const std::string utf8 = "Name,E-mail\r\nJos\xC3\xA9,j@example.com\r\n";
    const std::string japanese =
        "\xE5\x90\x8D\xE5\x89\x8D,\xE3\x83\xA1\xE3\x83\xBC\xE3\x83\xAB\r\n"
        "\xE7\x94\xB0\xE4\xB8\xAD,t@example.jp\r\n";
    const Case cases[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8, 1252, CsvEncoding::Utf8, "Jos\xE9"},
        {"UTF-8 without one", utf8, 1252, CsvEncoding::Utf8, "Jos\xE9"},
        {"UTF-16 LE", Utf16(utf8, false), 1252, CsvEncoding::Utf16, "Jos\xE9"},
        {"UTF-16 BE", Utf16(utf8, true), 1252, CsvEncoding::Utf16, "Jos\xE9"},
        {"1252 bytes", "Name,E-mail\r\nJos\xE9,j@example.com\r\n", 1252, CsvEncoding::CodePage,
         "Jos\xE9"},
        {"plain ASCII", "Name,E-mail\r\nAnn,a@example.com\r\n", 1252, CsvEncoding::CodePage, "Ann"},
        {"932 bytes",
         "\x96\xBC\x91\x4F,\x83\x81\x81\x5B\x83\x8B\r\n\x93\x63\x92\x86,t@example.jp\r\n", 932,
         CsvEncoding::CodePage, "\x93\x63\x92\x86"},
        {"Japanese in UTF-8", japanese, 932, CsvEncoding::Utf8, "\x93\x63\x92\x86"},
        {"Japanese in UTF-16 LE", Utf16(japanese, false), 932, CsvEncoding::Utf16,
         "\x93\x63\x92\x86"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::SetCodePage(c.codePage);
        const std::string path = File(c.file);
        book::CsvStatus status;
        const CsvReadOptions options = book::GuessCsvReadOptions(path, &status);
        EXPECT_TRUE(status.Ok());
        EXPECT_EQ(options.encoding, c.encoding);
        EXPECT_EQ(options.separator, CsvSeparator::Comma);
        EXPECT_EQ(book::GuessCsvReadOptions(book::CsvBytes{c.file, 3}), options);
        EXPECT_EQ(book::CountCsvColumns(path, options), 2);
        const auto rows = book::ReadCsvRows(path, options, {.addressColumn = 1, .nameColumn = 0},
                                            book::Edition::Standard);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, c.firstName);
        EXPECT_EQ(book::CountCsvLines(path, options), 3);
    }
}

TEST_F(CsvGuessTest, UnicodeTitlesCarryNoMarkAndNoNul) {
    const std::string file = Utf16("First Name,E-mail Address\r\nAnn,a@example.com\r\n", false);
    const CsvReadOptions options{CsvEncoding::Utf16, CsvSeparator::Comma};
    EXPECT_EQ(book::ReadCsvTitles(File(file), options),
              (std::vector<std::string>{"First Name", "E-mail Address"}));
    EXPECT_EQ(book::ReadCsvColumnNames(File(file), options, "Column"),
              (std::vector<std::string>{"\"First Name\"", "\"E-mail Address\""}));
    // Without a mark the zeros tell the byte order.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        const std::string bare = Utf16("Name,Mail\nAnn,a@example.com\n", bigEndian, false);
        EXPECT_EQ(book::ReadCsvTitles(File(bare), options),
                  (std::vector<std::string>{"Name", "Mail"}));
    }
    // A byte left alone at the end is a character the code page cannot hold.
    const std::string odd = Utf16("N,M\r\nAnn,a@example.com\r\nBob", false) + "\x41";
    const auto rows = book::ReadCsvRows(File(odd), options, {.addressColumn = 1, .nameColumn = 0},
                                        book::Edition::Standard);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Ann");
    EXPECT_EQ(rows[1].name, "Bob?");
    EXPECT_GE(rows[1].checkLevel, 10);
}

TEST_F(CsvGuessTest, TheTitlesSuggestTheSeparator) {
    struct Case {
        std::string titles;
        CsvSeparator separator;
        int columns;
    };
    const Case cases[] = {
        {"Name,E-mail,Comment", CsvSeparator::Comma, 3},
        {"Name;E-Mail-Adresse;Kommentar", CsvSeparator::Semicolon, 3},
        {"Name\tMail\tComment", CsvSeparator::Tab, 3},
        // Most fields win; a tie goes to the comma.
        {"Nom;Adresse, ou courriel;Commentaire", CsvSeparator::Semicolon, 3},
        {"a,b;c", CsvSeparator::Comma, 2},
        {"a;b\tc", CsvSeparator::Semicolon, 2},
        {"Name", CsvSeparator::Comma, 1},
        {"", CsvSeparator::Comma, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titles);
        const std::string path = File(c.titles + (c.titles.empty() ? "" : "\r\nx;y,z\tw\r\n"));
        const CsvReadOptions options = book::GuessCsvReadOptions(path);
        EXPECT_EQ(options.separator, c.separator);
        EXPECT_EQ(book::GuessCsvSeparator(path, CsvEncoding::CodePage), c.separator);
        EXPECT_EQ(book::CountCsvColumns(path, options), c.columns);
    }
    // A semicolon file reads its rows by its own separator.
    const std::string semicolons = File("Name;E-Mail\r\nM\xFCller, Jan;jan@example.de\r\n");
    const auto rows = book::ReadCsvRows(semicolons, {.addressColumn = 1, .nameColumn = 0},
                                        book::Edition::Standard);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "M\xFCller, Jan");
    EXPECT_EQ(rows[0].address, "jan@example.de");
}

TEST_F(CsvGuessTest, AFileThatCannotBeReadSuggestsTheDefaults) {
    book::CsvStatus status;
    const CsvReadOptions options =
        book::GuessCsvReadOptions(m_temp.filePath("none.csv").toStdString(), &status);
    EXPECT_EQ(status.fault, book::CsvFault::CannotOpen);
    EXPECT_EQ(options, CsvReadOptions{});
}

TEST_F(CsvGuessTest, TheWordsOfTheCommandLine) {
    for (const CsvEncoding encoding :
         {CsvEncoding::CodePage, CsvEncoding::Utf8, CsvEncoding::Utf16}) {
        EXPECT_EQ(book::CsvEncodingFromWord(book::CsvEncodingWord(encoding)), encoding);
    }
    for (const CsvSeparator separator :
         {CsvSeparator::Comma, CsvSeparator::Semicolon, CsvSeparator::Tab}) {
        EXPECT_EQ(book::CsvSeparatorFromWord(book::CsvSeparatorWord(separator)), separator);
    }
    EXPECT_EQ(book::CsvEncodingWord(CsvEncoding::CodePage), "cp");
    EXPECT_FALSE(book::CsvEncodingFromWord("UTF8"));
    EXPECT_FALSE(book::CsvSeparatorFromWord(","));
}

std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.emplace_back(line.substr(0, comma));
        if (comma == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(comma + 1);
    }
}

// The title lines of three common exports, as the reader gives them (unquoted).
const char kThunderbirdTitles[] =
    "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Screen Name,"
    "Work Phone,Home Phone,Fax Number,Pager Number,Mobile Number,Home Address,Home Address 2,"
    "Home City,Home State,Home ZipCode,Home Country,Work Address,Work Address 2,Work City,"
    "Work State,Work ZipCode,Work Country,Job Title,Department,Organization,Web Page 1,"
    "Web Page 2,Birth Year,Birth Month,Birth Day,Custom 1,Custom 2,Custom 3,Custom 4,Notes";
const char kOutlookTitles[] =
    "First Name,Middle Name,Last Name,Title,Suffix,Initials,Web Page,Gender,Birthday,"
    "Anniversary,Location,Language,Internet Free Busy,Notes,E-mail Address,E-mail 2 Address,"
    "E-mail 3 Address,Primary Phone,Home Phone,Home Phone 2,Mobile Phone,Pager,Home Fax,"
    "Home Address,Home Street,Home Street 2,Home Street 3,Home City,Home State,Home Postal Code,"
    "Home Country,Company,Department,Job Title,Office Location";
const char kGoogleTitles[] =
    "Name,Given Name,Additional Name,Family Name,Yomi Name,Given Name Yomi,Additional Name Yomi,"
    "Family Name Yomi,Name Prefix,Name Suffix,Initials,Nickname,Short Name,Maiden Name,Birthday,"
    "Gender,Location,Billing Information,Directory Server,Mileage,Occupation,Hobby,Sensitivity,"
    "Priority,Subject,Notes,Language,Photo,Group Membership,E-mail 1 - Type,E-mail 1 - Value,"
    "Phone 1 - Type,Phone 1 - Value";

TEST_F(CsvGuessTest, TheTitlesOfCommonExportsChooseTheirColumns) {
    struct Case {
        const char* what;
        std::vector<std::string> titles;
        book::Edition edition;
        CsvColumns columns;
    };
    const Case cases[] = {
        {"Thunderbird",
         Split(kThunderbirdTitles),
         book::Edition::Standard,
         {.addressColumn = 4, .nameColumn = 2}},
        {"Outlook",
         Split(kOutlookTitles),
         book::Edition::Standard,
         {.addressColumn = 14, .nameColumn = 0}},
        {"Google",
         Split(kGoogleTitles),
         book::Edition::Standard,
         {.addressColumn = 30, .nameColumn = 0}},
        // Case and spaces do not count; the name of a display beats a plain name.
        {"spelling",
         {"NAME", " e-mail  address ", "displayname"},
         book::Edition::Standard,
         {.addressColumn = 1, .nameColumn = 2}},
        {"German",
         {"Vorname", "Nachname", "Anzeigename", "E-Mail-Adresse"},
         book::Edition::Standard,
         {.addressColumn = 3, .nameColumn = 2}},
        {"nothing known",
         {"a", "b", "c"},
         book::Edition::Standard,
         {.addressColumn = 1, .nameColumn = 0}},
        {"one column", {"x"}, book::Edition::Standard, {.addressColumn = 0, .nameColumn = 0}},
        {"none", {}, book::Edition::Standard, {}},
        {"Japanese defaults",
         {"a", "b", "c"},
         book::Edition::Japanese,
         {.addressColumn = 2, .nameColumn = 0, .name2Column = 1}},
        {"Japanese, two columns",
         {"a", "b"},
         book::Edition::Japanese,
         {.addressColumn = 0, .nameColumn = 0, .name2Column = 1}},
        // The reading becomes the second name only in the Japanese edition.
        {"Yomi, standard",
         {"Mail", "Yomi", "Name"},
         book::Edition::Standard,
         {.addressColumn = 0, .nameColumn = 2}},
        {"Yomi, Japanese",
         {"Mail", "Yomi", "Name"},
         book::Edition::Japanese,
         {.addressColumn = 0, .nameColumn = 2, .name2Column = 1}},
        // Without a reading, the second name's default never takes the address found: every
        // address would be cut as a name.
        {"Japanese, address where the reading would be",
         {"Name", "E-mail", "Notes"},
         book::Edition::Japanese,
         {.addressColumn = 1, .nameColumn = 0, .name2Column = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CsvColumns columns = book::GuessCsvColumns(c.titles, c.edition);
        EXPECT_EQ(columns.nameColumn, c.columns.nameColumn);
        EXPECT_EQ(columns.addressColumn, c.columns.addressColumn);
        EXPECT_EQ(columns.commentColumn, -1);
        EXPECT_EQ(columns.name2Column, c.columns.name2Column);
    }
}

TEST_F(CsvGuessTest, ExportsReadCleanlyWithWhatTheyAreGuessedToBe) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<book::AddressEntry> rows;  // name, address, comment, score
    };
    const auto row = [](std::string name, std::string address, std::string comment, int score) {
        book::AddressEntry entry;
        entry.name = std::move(name);
        entry.address = std::move(address);
        entry.comment = std::move(comment);
        entry.checkLevel = score;
        return entry;
    };
    const Case cases[] = {
        // Every field quoted; a contact without a mail address; a row of empty fields.
        {"Outlook",
         "\"First Name\",\"Middle Name\",\"Last Name\",\"E-mail Address\",\"Notes\"\r\n"
         "\"Ann\",\"\",\"Berg\",\"ann.berg@example.com\",\"met at \"\"Expo\"\"\"\r\n"
         "\"Bo\",\"\",\"Lind\",\"\",\"\"\r\n"
         "\"\",\"\",\"\",\"\",\"\"\r\n",
         {row("Ann", "ann.berg@example.com", "", 0), row("Bo", "", "", 10)}},
        // A quoted comma in the name, a quoted line break in the notes.
        {"Google",
         "Name,Given Name,Family Name,E-mail 1 - Type,E-mail 1 - Value,Notes\n"
         "\"Smith, John\",John,Smith,* Work,john@example.com,\"line one\nline two\"\n"
         "Mia Holm,Mia,Holm,* Home,mia@example.com,\n",
         {row("Smith, John", "john@example.com", "", 10),
          row("Mia Holm", "mia@example.com", "", 0)}},
        {"Thunderbird, UTF-8",
         "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email\r\n"
         "J\xC3\xB6rg,Berg,J\xC3\xB6rg Berg,,joerg@example.com,\r\n",
         {row("J\xF6rg Berg", "joerg@example.com", "", 0)}},
        {"German spreadsheet",
         "Vorname;Nachname;Anzeigename;E-Mail-Adresse\r\nJan;M\xFCller;Jan "
         "M\xFCller;jan@example.de\r\n",
         {row("Jan M\xFCller", "jan@example.de", "", 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = File(c.file);
        const CsvReadOptions options = book::GuessCsvReadOptions(path);
        const CsvColumns columns =
            book::GuessCsvColumns(book::ReadCsvTitles(path, options), book::Edition::Standard);
        EXPECT_EQ(book::ReadCsvRows(path, options, columns, book::Edition::Standard), c.rows);
    }
}

TEST_F(CsvGuessTest, JapaneseTitlesInTheCodePage) {
    platform::SetCodePage(932);
    // 氏名, フリガナ, メールアドレス in 932; the reading in half-width katakana too.
    const std::vector<std::string> titles = {"\x8E\x81\x96\xBC", "\xCC\xD8\xB6\xDE\xC5",
                                             "\x83\x81\x81\x5B\x83\x8B\x83\x41\x83\x68\x83\x8C"
                                             "\x83\x58"};
    const CsvColumns columns = book::GuessCsvColumns(titles, book::Edition::Japanese);
    EXPECT_EQ(columns.nameColumn, 0);
    EXPECT_EQ(columns.name2Column, 1);
    EXPECT_EQ(columns.addressColumn, 2);
}

TEST_F(CsvGuessTest, ThePreviewShowsTheFirstRowsAsTheyAreRead) {
    std::string file = "Name;Mail;Note\r\n;;\r\n";
    for (int i = 0; i < 8; ++i) {
        file += "N" + std::to_string(i) + ";n" + std::to_string(i) + "@example.com;c\r\n";
    }
    const std::string path = File(file);
    const CsvReadOptions options{CsvEncoding::CodePage, CsvSeparator::Semicolon};
    const CsvColumns columns{.commentColumn = 2, .addressColumn = 1, .nameColumn = 0};
    book::CsvStatus status;
    const auto preview =
        book::ReadCsvPreview(path, options, columns, book::Edition::Standard, &status);
    EXPECT_TRUE(status.Ok());
    ASSERT_EQ(preview.size(), book::kCsvPreviewRows);
    EXPECT_EQ(preview[0].name, "N0");  // the empty record is not kept, so not shown
    EXPECT_EQ(preview[4].address, "n4@example.com");
    EXPECT_EQ(preview[4].comment, "c");
    const auto all = book::ReadCsvRows(path, options, columns, book::Edition::Standard);
    EXPECT_EQ(std::vector(all.begin(), all.begin() + 5), preview);
    // With a comma the whole record is one field, and the empty one is kept.
    const auto commas = book::ReadCsvPreview(path, {}, columns, book::Edition::Standard);
    ASSERT_EQ(commas.size(), 5u);
    EXPECT_EQ(commas[0].name, ";;");
    EXPECT_EQ(commas[1].name, "N0;n0@example.com;c");
    EXPECT_EQ(commas[1].checkLevel, 21);  // a name of 19 bytes, no address
}

TEST_F(CsvGuessTest, TheRowTableKeepsEveryRowAsRead) {
    std::string file = "N,M,C\n";
    for (int i = 0; i < 40000; ++i) {
        file += "Name" + std::to_string(i) + ",m" + std::to_string(i) + "@example.com," +
                (i % 3 == 0 ? std::string(i % 300, 'c') : "") + "\n";
    }
    const std::string path = File(file);
    const CsvColumns columns{.commentColumn = 2, .addressColumn = 1, .nameColumn = 0};
    book::CsvRowTable table;
    EXPECT_TRUE(book::ReadCsvRows(path, {}, columns, book::Edition::Standard, table).Ok());
    const auto rows = book::ReadCsvRows(path, {}, columns, book::Edition::Standard);
    ASSERT_EQ(table.Size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(table.Entry(i), rows[i]) << i;
    }
}

}  // namespace
}  // namespace booktest
