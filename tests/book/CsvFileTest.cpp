#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "BookTestSupport.h"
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
        // Nothing is trimmed; a quoted title is shown unquoted, in one pair of quotes.
        {"\"Name\", Mail \n", {"\"Name\"", "\" Mail \""}, 2},
        {"\"Last, First\",\"E-mail \"\"1\"\"\"\r\n", {"\"Last, First\"", "\"E-mail \"1\"\""}, 2},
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
        {"\"Ann\",\"ann@example.com\"", 0, "Ann", "ann@example.com", ""},
        // A quote inside an unquoted field is an ordinary character, which a name may not hold.
        {"Ann \"A\",ann@example.com", 10, "Ann \"A\"", "ann@example.com", ""},
        {"Ann,", 10, "Ann", "", ""},
        {"Ann,ann<x>@example.com", 10, "Ann", "ann<x>@example.com", ""},
        {"Ann," + address65, 10, "Ann", address65, ""},
        {",,only a comment", 11, "", "", "only a comment"},
        {name17 + "?,", 21, name17 + "?", "", ""},
        // A comma inside quotes is the field's own, and the name rule refuses it.
        {"\"Doe, Ann\",ann@example.com", 10, "Doe, Ann", "ann@example.com", ""},
        {"\"\",\"\",\"\"", -1, "", "", ""},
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

TEST_F(CsvFileTest, BinaryBytesAreReadWhole) {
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
}

TEST_F(CsvFileTest, AHugeFieldIsKeptInPartAndScoredAsTooLong) {
    const std::string huge(4 * 1024 * 1024, 'x');
    const std::string kept(book::kCsvFieldBytes, 'x');
    const std::string blanks(3 * book::kCsvFieldBytes, ' ');
    struct Case {
        const char* what;
        std::string line;
        std::string name;
        std::string address;
        std::string comment;
        int score;
    };
    const Case cases[] = {
        {"name", huge + ",a@example.com", kept, "a@example.com", "", 1},
        {"address", "Ann," + huge + "@example.com", "Ann", kept, "", 10},
        // A comment has no limit of its own to break.
        {"comment", "Ann,a@example.com," + huge, "Ann", "a@example.com", kept, 0},
        // Blanks around a short field are no length, however many.
        {"blanks", blanks + "Ann" + blanks + ",a@example.com" + blanks, "Ann", "a@example.com", "",
         0},
        // Past the field kept, only blanks lie before what the next field holds.
        {"fields after", kept + "x" + std::string(100000, ',') + ",last", kept, "", "", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = Rows(File("N,M,C\n" + c.line + "\n"), kNameMailComment);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, c.name);
        EXPECT_EQ(rows[0].address, c.address);
        EXPECT_EQ(rows[0].comment, c.comment);
        EXPECT_EQ(rows[0].checkLevel, c.score);
    }

    // A double-byte character is never split where the field is cut.
    UseEdition(platform::kLanguageJapanese, 932);
    std::string wide = "N,M\nx";
    for (int i = 0; i < 200; ++i) {
        wide += "\x83\x41";
    }
    const auto rows = Rows(File(wide + ",a@example.com\n"), kNameMailComment);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name.size(), book::kCsvFieldBytes - 1);
    EXPECT_EQ(rows[0].name.back(), '\x41');
}

TEST_F(CsvFileTest, TitlesAreCutAndTheirNumberBounded) {
    const std::string longTitle(5000, 't');
    const std::vector<std::string> titles =
        book::ReadCsvColumnNames(File(longTitle + ",Mail\r\n"), "Column");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "\"" + std::string(book::kCsvTitleBytes, 't') + "\"");
    EXPECT_EQ(titles[1], "\"Mail\"");

    const std::string commas = File(std::string(100000, ',') + "\nAnn,a@example.com\n");
    EXPECT_EQ(book::CountCsvColumns(commas), book::kMaxCsvColumns);
    EXPECT_EQ(book::ReadCsvColumnNames(commas, "C").size(),
              static_cast<std::size_t>(book::kMaxCsvColumns));
    // The rows still read any column by its number.
    EXPECT_EQ(Rows(commas, kNameMailComment).size(), 1u);
}

// Runs `work` in a child process whose address space may grow by at most `extra` bytes: what the
// reader allocates beyond that fails there, not here.
bool RunsWithin(std::size_t extra, const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        const bool known = statm != nullptr && std::fscanf(statm, "%ld", &pages) == 1;
        if (statm != nullptr) {
            std::fclose(statm);
        }
        const rlim_t now =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
        const struct rlimit limit { now + extra, now + extra };
        if (!known || ::setrlimit(RLIMIT_AS, &limit) != 0) {
            ::_exit(3);
        }
        try {
            ::_exit(work() ? 0 : 1);
        } catch (...) {
            ::_exit(2);  // std::bad_alloc
        }
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST_F(CsvFileTest, MemoryFollowsTheRowsKeptNotTheFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limit";
#endif
    constexpr std::size_t kLimit = 48u << 20;
    // Four million lines that keep no row: nothing is reserved for them.
    std::string empty = "N,M\n";
    for (int i = 0; i < 4000000; ++i) {
        empty += ",\n";
    }
    const std::string many = File(empty, "many.csv");
    // The same lines after a quote that never closes: looking for its end keeps nothing either.
    const std::string unclosed = File("N,M\nAnn,\"open\n" + empty.substr(4), "unclosed.csv");
    empty = std::string();
    EXPECT_TRUE(RunsWithin(kLimit, [&] { return Rows(many, kNameMailComment).empty(); }));
    EXPECT_TRUE(RunsWithin(kLimit, [&] {
        const auto rows = Rows(unclosed, kNameMailComment);
        return rows.size() == 1 && rows[0].address == "open" &&
               book::CountCsvLines(unclosed) == 4000003;
    }));

    // One line of 96 MB is read in pieces.
    std::string line = "N,M\nAnn,a@example.com,";
    line.append(96u << 20, 'c');
    const std::string longLine = File(line, "long.csv");
    line = std::string();
    EXPECT_TRUE(RunsWithin(kLimit, [&] {
        const auto rows = Rows(longLine, kNameMailComment);
        return rows.size() == 1 && rows[0].comment.size() == book::kCsvFieldBytes;
    }));
    EXPECT_TRUE(RunsWithin(kLimit, [&] {
        return book::ReadCsvColumnNames(longLine, "C").size() == 2 &&
               book::CountCsvLines(longLine) == 3;
    }));
}

TEST_F(CsvFileTest, LinesReadAlikeInPiecesOfAnySize) {
    UseEdition(platform::kLanguageJapanese, 932);
    const CsvColumns columns{
        .commentColumn = 3, .addressColumn = 2, .nameColumn = 0, .name2Column = 1};
    const std::string files[] = {
        "Name,Name2,Mail,Comment\r\nAnn , \x83\x41 ,a@example.com,x\r\n\r\n,,,\r\nBob,,b@x.jp",
        "\xEF\xBB\xBFName\r\n\xEF\xBD\xB1,\xE7\x94\xB0,a@example.com,\xE3\x80\x80"
        "c\r\n",
        "N\r\n\xD0\xB7,\xC0\xB2,a@example.com\r",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const auto whole = Rows(File(file), columns);
        const auto titles = book::ReadCsvColumnNames(File(file), "C");
        ASSERT_FALSE(whole.empty());
        for (std::size_t piece = 1; piece <= 7; ++piece) {
            SCOPED_TRACE(piece);
            std::vector<book::AddressEntry> rows;
            const book::CsvStatus status = book::ReadCsvRows(
                book::CsvBytes{file, piece}, columns, m_edition, [&rows](book::AddressEntry& row) {
                    rows.push_back(row);
                    return true;
                });
            EXPECT_TRUE(status.Ok());
            EXPECT_EQ(rows, whole);
            EXPECT_EQ(book::ReadCsvColumnNames(book::CsvBytes{file, piece}, "C"), titles);
            EXPECT_EQ(book::CountCsvColumns(book::CsvBytes{file, piece}),
                      book::CountCsvColumns(File(file)));
        }
    }
}

TEST_F(CsvFileTest, CodePageFilesThatLookLikeUtf8StayInTheCodePage) {
    struct Case {
        const char* what;
        std::string file;
        std::uint32_t languageId;
        std::uint32_t codePage;
        std::string name;
        std::string name2;
    };
    const Case cases[] = {
        // Half-width katakana pairs are valid two-byte UTF-8: 0xD0 0xB7 "ﾐｷ" would be "з".
        {"katakana pairs, 932", "N,N2,M\r\nTanaka,\xD0\xB7\xC0\xB2,a@example.com\r\n", 1041, 932,
         "Tanaka", "\xD0\xB7\xC0\xB2"},
        {"katakana name, 932", "N,N2,M\r\n\xD0\xB7,Miki,a@example.com\r\n", 1041, 932, "\xD0\xB7",
         "Miki"},
        // A Big5 character that is also valid UTF-8 ("\xC2\xA1", an inverted exclamation mark).
        {"Big5, 950", "N,M\r\n\xC2\xA1,a@example.com\r\n", 1028, 950, "\xC2\xA1", ""},
        // Japanese in UTF-8 takes three bytes a character, and is converted.
        {"UTF-8 Japanese, 932", "N,N2,M\r\nTanaka,\xE7\x94\xB0\xE4\xB8\xAD,a@example.com\r\n", 1041,
         932, "Tanaka", "\x93\x63\x92\x86"},
        {"UTF-8 katakana, 932", "N,N2,M\r\n\xEF\xBE\x90\xEF\xBD\xB7,x,a@example.com\r\n", 1041, 932,
         "\xD0\xB7", "x"},
        // In a single-byte code page the detector decides.
        {"UTF-8 umlaut, 1252", "N,M\r\nM\xC3\xBCller,a@example.com\r\n", 1033, 1252, "M\xFCller",
         ""},
        // A sequence that the file's end leaves open is no UTF-8.
        {"open at the end, 1252", "N,M\r\nAnn,a@example.com,\xC3", 1033, 1252, "Ann", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseEdition(c.languageId, c.codePage);
        const auto rows = Rows(
            File(c.file),
            {.addressColumn = c.languageId == 1041 ? 2 : 1, .nameColumn = 0, .name2Column = 1});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, c.name);
        EXPECT_EQ(rows[0].name2, c.name2);
        EXPECT_EQ(rows[0].address, "a@example.com");
    }
}

TEST_F(CsvFileTest, StatusTellsWhyAFileGaveNothing) {
    const std::string folder = m_temp.filePath("f.csv").toStdString();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = m_temp.filePath("p.csv").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        book::CsvFault fault;
    };
    const Case cases[] = {
        {folder, book::CsvFault::NotRegularFile},
        {fifo, book::CsvFault::NotRegularFile},
        {m_temp.filePath("none.csv").toStdString(), book::CsvFault::CannotOpen},
        {File(""), book::CsvFault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        book::CsvStatus status;
        EXPECT_TRUE(book::ReadCsvColumnNames(c.path, "C", &status).empty());
        EXPECT_EQ(status.fault, c.fault);
        EXPECT_EQ(book::ReadCsvRows(c.path, kNameMailComment, m_edition,
                                    [](book::AddressEntry&) { return true; })
                      .fault,
                  c.fault);
    }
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

}  // namespace
}  // namespace booktest
