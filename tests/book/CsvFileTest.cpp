#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "BookTestSupport.h"
#include "book/CAddrConfigDoc.h"
#include "book/CsvFile.h"
#include "platform/ProcessLocale.h"

namespace booktest {
namespace {

using book::CsvColumns;

class CsvFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        UseEdition(platform::kLanguageEnglish, 1252);
    }
    void TearDown() override { UseEdition(platform::kLanguageEnglish, 1252); }

    void UseEdition(std::uint32_t languageId, std::uint32_t codePage) {
        m_edition = book::EditionOf(languageId);
        platform::SetCodePage(codePage);
    }

    std::vector<book::AddressEntry> Rows(const std::string& path, const CsvColumns& columns) const {
        return book::ReadCsvRows(path, columns, m_edition);
    }

    std::string File(std::string_view bytes, const std::string& name = "in.csv") const {
        const std::string path = m_temp.filePath(QString::fromStdString(name)).toStdString();
        WriteBytes(path, bytes);
        return path;
    }

    QTemporaryDir m_temp;
    book::Edition m_edition = book::Edition::Standard;
};

// name 0, address 1, comment 2.
constexpr CsvColumns kNameMailComment{.commentColumn = 2, .addressColumn = 1, .nameColumn = 0};

TEST_F(CsvFileTest, TitlesAreQuotedOrNamedByTheirColumn) {
    struct Case {
        const char* file;
        std::vector<std::string> titles;
        int columns;
    };
    const Case cases[] = {
        {"Name,,Mail\r\nx,y,z\r\n", {"\"Name\"", "(Column 1)", "\"Mail\""}, 3},
        // Nothing is trimmed and a quote is an ordinary character.
        {"\"Name\", Mail \n", {"\"\"Name\"\"", "\" Mail \""}, 2},
        {",\n", {"(Column 0)", "(Column 1)"}, 2},
        {"\n", {"(Column 0)"}, 1},
        {"", {}, 0},
        // The byte-order mark of a UTF-8 export never reaches a title.
        {"\xEF\xBB\xBFName,Mail\n", {"\"Name\"", "\"Mail\""}, 2},
        {"\xEF\xBB\xBF\n", {"(Column 0)"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = File(c.file);
        EXPECT_EQ(book::ReadCsvColumnNames(path, "Column"), c.titles);
        EXPECT_EQ(book::CountCsvColumns(path), c.columns);
    }
}

TEST_F(CsvFileTest, CountsLinesPlusOne) {
    EXPECT_EQ(book::CountCsvLines(File("")), 1);
    EXPECT_EQ(book::CountCsvLines(File("a\n")), 2);
    EXPECT_EQ(book::CountCsvLines(File("a\r\nb")), 3);
    EXPECT_EQ(book::CountCsvLines(File("a\n\n")), 3);
    EXPECT_EQ(book::CountCsvLines(m_temp.filePath("missing.csv").toStdString()), 0);
}

TEST_F(CsvFileTest, ScoresEachRowByItsFaults) {
    const std::string name17(17, 'n');
    const std::string address65 = std::string(57, 'a') + "@x.co.jp";
    struct Case {
        std::string line;
        int score;  // -1: the row is dropped
        std::string name;
        std::string address;
        std::string comment;
    };
    const std::vector<Case> cases = {
        {"Ann,ann@example.com,friend", 0, "Ann", "ann@example.com", "friend"},
        {"  Ann \t,  ann@example.com ,  x  ", 0, "Ann", "ann@example.com", "x"},
        {name17 + ",n@example.com", 1, name17, "n@example.com", ""},
        {",n@example.com", 1, "", "n@example.com", ""},
        {"\"Ann\",ann@example.com", 10, "\"Ann\"", "ann@example.com", ""},
        {"Ann,", 10, "Ann", "", ""},
        {"Ann,ann<x>@example.com", 10, "Ann", "ann<x>@example.com", ""},
        {"Ann," + address65, 10, "Ann", address65, ""},
        {",,only a comment", 11, "", "", "only a comment"},
        {name17 + "?,", 21, name17 + "?", "", ""},
        // No quoting: a comma inside quotes still separates.
        {"\"Doe, Ann\",ann@example.com", 20, "\"Doe", "Ann\"", "ann@example.com"},
        {",,", -1, "", "", ""},
        {"   ,\t, ", -1, "", "", ""},
        {"", -1, "", "", ""},
        {",,,,extra", -1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto rows = Rows(File("Name,Mail,Comment\n" + c.line + "\n"), kNameMailComment);
        if (c.score < 0) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].checkLevel, c.score);
        EXPECT_EQ(rows[0].name, c.name);
        EXPECT_EQ(rows[0].address, c.address);
        EXPECT_EQ(rows[0].comment, c.comment);
        EXPECT_EQ(rows[0].regNo, 0);
    }
}

TEST_F(CsvFileTest, FieldsKeepTheirColumnsAndMayFillSeveralTargets) {
    const std::string path = File("N,X,M\na,,b\nc,d\n");
    const auto rows = Rows(path, {.addressColumn = 2, .nameColumn = 0});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "a");
    EXPECT_EQ(rows[0].address, "b");
    // A column past the line's last field is empty.
    EXPECT_EQ(rows[1].name, "c");
    EXPECT_EQ(rows[1].address, "");
    EXPECT_EQ(rows[1].checkLevel, 10);

    const auto same = Rows(File("M\nme@example.com\n"),
                           {.commentColumn = 0, .addressColumn = 0, .nameColumn = 0});
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].name, "me@example.com");
    EXPECT_EQ(same[0].address, "me@example.com");
    EXPECT_EQ(same[0].comment, "me@example.com");
    EXPECT_EQ(same[0].checkLevel, 0);
}

TEST_F(CsvFileTest, SecondNameOnlyInTheJapaneseEdition) {
    const std::string path = File(
        "a,b,c\nName,\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49\x83\x4A"
        "\x83\x4C\x83\x4E\x83\x50,n@example.com\n");
    const CsvColumns columns{.addressColumn = 2, .nameColumn = 0, .name2Column = 1};
    UseEdition(platform::kLanguageJapanese, 932);
    auto rows = Rows(path, columns);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name2.size(), 18u);
    EXPECT_EQ(rows[0].checkLevel, 1);  // only the length counts for the second name

    UseEdition(platform::kLanguageEnglish, 1252);
    rows = Rows(path, columns);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name2, "");
    EXPECT_EQ(rows[0].checkLevel, 0);
}

TEST_F(CsvFileTest, Utf8FilesAreConvertedToTheCodePage) {
    struct Case {
        const char* what;
        std::string file;
        std::uint32_t languageId;
        std::uint32_t codePage;
        std::string name;
        int score;
    };
    const Case cases[] = {
        {"BOM, 1252", "\xEF\xBB\xBFName,Mail\nJos\xC3\xA9 M\xC3\xBCller,j@example.com\n", 1033,
         1252, "Jos\xE9 M\xFCller", 0},
        {"no BOM, 1252", "Name,Mail\nJos\xC3\xA9,j@example.com\n", 1033, 1252, "Jos\xE9", 0},
        // A 1252 export is not valid UTF-8 and is read byte for byte.
        {"1252 bytes", "Name,Mail\nJos\xE9,j@example.com\n", 1033, 1252, "Jos\xE9", 0},
        {"BOM, 932", "\xEF\xBB\xBFName,Mail\n\xEF\xBD\xB1\xEF\xBD\xB2,y@example.com\n", 1041, 932,
         "\xB1\xB2", 0},
        // A full-width space in UTF-8 is the code page's, which the clean-up turns into blanks.
        {"UTF-8 full-width space, 932", "N,M\n\xE3\x80\x80\xEF\xBD\xB1\xE3\x80\x80,y@example.com\n",
         1041, 932, "\xB1", 0},
        // A character the code page cannot hold is a grave fault; the name rule refuses its '?'.
        {"no place in 1252", "\xEF\xBB\xBFN,M\nAnn\xE4\xB8\xAD,a@example.com\n", 1033, 1252, "Ann?",
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseEdition(c.languageId, c.codePage);
        const auto rows = Rows(File(c.file), {.addressColumn = 1, .nameColumn = 0});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, c.name);
        EXPECT_EQ(rows[0].checkLevel, c.score);
    }
    UseEdition(1033, 1252);
    const std::string comment = File("\xEF\xBB\xBFN,M,C\nAnn,a@example.com,\xE4\xB8\xAD\n");
    const auto rows = Rows(comment, kNameMailComment);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].comment, "?");
    EXPECT_EQ(rows[0].checkLevel, 10);
}

TEST_F(CsvFileTest, FilesThatAreNoCsvGiveNothingAndNeverHang) {
    const std::string folder = m_temp.filePath("folder.csv").toStdString();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = m_temp.filePath("fifo.csv").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {folder, fifo, m_temp.filePath("none.csv").toStdString()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(book::CountCsvColumns(path), 0);
        EXPECT_TRUE(book::ReadCsvColumnNames(path, "Column").empty());
        EXPECT_EQ(book::CountCsvLines(path), 0);
        EXPECT_TRUE(Rows(path, kNameMailComment).empty());
    }
}

TEST_F(CsvFileTest, BinaryBytesAndHugeLinesAreReadWhole) {
    std::string binary("N,M\n");
    for (int i = 0; i < 4096; ++i) {
        binary += static_cast<char>((i * 37) & 0xFF);
    }
    const auto rows = Rows(File(binary), kNameMailComment);
    EXPECT_FALSE(rows.empty());

    const char nulBytes[] = "N,M\nA\0B,a@example.com\n";
    const std::string nul(nulBytes, sizeof nulBytes - 1);
    const auto nulRows = Rows(File(nul), kNameMailComment);
    ASSERT_EQ(nulRows.size(), 1u);
    EXPECT_EQ(nulRows[0].name, std::string("A\0B", 3));

    const std::string longName(8 * 1024 * 1024, 'x');
    const auto huge = Rows(File("N,M\n" + longName + ",a@example.com"), kNameMailComment);
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_EQ(huge[0].name.size(), longName.size());
    EXPECT_EQ(huge[0].checkLevel, 1);
}

TEST_F(CsvFileTest, ProgressMayStopTheReading) {
    std::string file = "N,M\n";
    for (int i = 0; i < 200000; ++i) {
        file += "Name" + std::to_string(i) + ",n@example.com\n";
    }
    const std::string path = File(file);
    int reports = 0;
    bool cancelled = false;
    const auto rows = book::ReadCsvRows(
        path, kNameMailComment, m_edition,
        [&reports](std::uint64_t done, std::uint64_t total) {
            EXPECT_LE(done, total);
            return ++reports < 2;
        },
        &cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(reports, 2);
    EXPECT_GT(rows.size(), 0u);
    EXPECT_LT(rows.size(), 200000u);
    EXPECT_EQ(Rows(path, kNameMailComment).size(), 200000u);
}

TEST_F(CsvFileTest, TheDocumentFillsAtMostTheCapacity) {
    const CAddrConfigDoc doc(book::Edition::Standard);
    const std::string path = File("Name,,Mail\na,,a@x.jp\nb,,b@x.jp\n,,\nc,,c@x.jp\n");
    std::vector<std::string> names(static_cast<std::size_t>(doc.CountCsvColumns(path)));
    ASSERT_TRUE(doc.GetCsvColumnNames(path, names, "Col"));
    EXPECT_EQ(names, (std::vector<std::string>{"\"Name\"", "(Col 1)", "\"Mail\""}));
    const int capacity = doc.CountCsvLines(path);
    EXPECT_EQ(capacity, 6);
    std::vector<book::AddressEntry> entries(static_cast<std::size_t>(capacity));
    const CsvColumns columns{.addressColumn = 2, .nameColumn = 0};
    EXPECT_EQ(doc.ReadCsvRows(path, capacity, columns, entries), 3);
    EXPECT_EQ(entries[2].name, "c");
    EXPECT_EQ(doc.ReadCsvRows(path, 2, columns, entries), 2);
}

}  // namespace
}  // namespace booktest
