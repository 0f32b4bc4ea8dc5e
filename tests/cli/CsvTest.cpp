#include <QFile>

#include "CliProcess.h"

namespace {

class CsvTest : public CliTest {
protected:
    QString Csv(const QByteArray& bytes, const QString& name = QStringLiteral("in.csv")) const {
        const QString path = TempPath(name);
        WriteBytes(path, bytes);
        return path;
    }
};

const QString kCatalogue = QStringLiteral(BREVIA_CATALOGUE);

TEST_F(CsvTest, ColumnsAreListedAsTheMappingShowsThem) {
    const QString path = Csv("\xEF\xBB\xBFName,,E-mail,Caf\xC3\xA9\r\nx\r\n");
    struct Case {
        QStringList language;
        QByteArray out;
    };
    const Case cases[] = {
        {{}, "\"Name\"\n(Column 1)\n\"E-mail\"\n\"Caf\xC3\xA9\"\n"},
        {{"--language", "1041"}, "\"Name\"\n(\xE5\x88\x97 1)\n\"E-mail\"\n\"Caf?\"\n"},
        {{"--language", "1028"}, "\"Name\"\n( 1)\n\"E-mail\"\n\"Caf?\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.join(' ').toStdString());
        const ToolResult result =
            Run(c.language + QStringList{"csv-columns", path, "--catalogue", kCatalogue});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(result.out, c.out);
    }
    const ToolResult empty = Run({"csv-columns", Csv(""), "--catalogue", kCatalogue});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_TRUE(empty.out.isEmpty());
    ExpectRefused(Run({"csv-columns", TempPath("missing.csv")}));
}

TEST_F(CsvTest, RowsComeWithTheirScoresInTheKeysOrder) {
    const QString path =
        Csv("Mail,Name,Note\r\nann@example.com,Ann,hi\r\nbob@example.com,\"Bob "
            "\"\"B\"\"\",\r\n,,only\r\n,,"
            "\r\n");
    const ToolResult result = Run({"csv", path, "--name", "1", "--address", "0", "--comment", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(result.out,
              "{\"rows\":["
              "{\"name\":\"Ann\",\"address\":\"ann@example.com\",\"comment\":\"hi\",\"name2\":\"\","
              "\"checkLevel\":0,\"mark\":\"\"},"
              "{\"name\":\"Bob \\\"B\\\"\",\"address\":\"bob@example.com\",\"comment\":\"\","
              "\"name2\":\"\",\"checkLevel\":10,\"mark\":\"!\"},"
              "{\"name\":\"\",\"address\":\"\",\"comment\":\"only\",\"name2\":\"\","
              "\"checkLevel\":11,\"mark\":\"!\"}"
              "]}\n");

    // A missing option is no column: only the name is read.
    const ToolResult nameOnly = Run({"csv", path, "--name", "1"});
    ASSERT_EQ(nameOnly.exitCode, 0);
    EXPECT_EQ(nameOnly.out.count("\"checkLevel\":10,"), 1);
    EXPECT_EQ(nameOnly.out.count("\"checkLevel\":20,"), 1);

    ExpectRefused(Run({"csv", path, "--name", "one"}));
    ExpectRefused(Run({"csv", path, "--name", "1", "--extra", "2"}));
    ExpectRefused(Run({"csv", TempPath("missing.csv"), "--name", "0"}));
}

TEST_F(CsvTest, TheCharacterSetAndTheSeparatorAreGuessedOrGiven) {
    // "Name;Mail" and a row, in UTF-16 LE with its mark.
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : QByteArray("Name;Mail\r\nJos\xE9;j@example.com\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const QString path = Csv(utf16);
    const ToolResult guessed = Run({"csv-columns", path, "--catalogue", kCatalogue});
    ASSERT_EQ(guessed.exitCode, 0) << guessed.err.constData();
    EXPECT_EQ(guessed.out, "\"Name\"\n\"Mail\"\n");
    const ToolResult rows = Run({"csv", path, "--name", "0", "--address", "1"});
    ASSERT_EQ(rows.exitCode, 0) << rows.err.constData();
    EXPECT_TRUE(rows.out.contains("\"name\":\"Jos\xC3\xA9\",\"address\":\"j@example.com\""))
        << rows.out.constData();
    // Given, they are used as they are: with commas the line is one column.
    const ToolResult commas =
        Run({"csv-columns", path, "--catalogue", kCatalogue, "--separator", "comma"});
    ASSERT_EQ(commas.exitCode, 0);
    EXPECT_EQ(commas.out, "\"Name;Mail\"\n");
    const ToolResult semicolons = Run({"csv", Csv("N;M\r\nAnn;a@example.com\r\n"), "--name", "0",
                                       "--address", "1", "--encoding=cp", "--separator=semicolon"});
    ASSERT_EQ(semicolons.exitCode, 0);
    EXPECT_TRUE(semicolons.out.contains("\"address\":\"a@example.com\""));
    ExpectRefused(Run({"csv", path, "--name", "0", "--encoding", "latin1"}));
    ExpectRefused(Run({"csv-columns", path, "--separator", ","}));
}

TEST_F(CsvTest, ExportedSidesReadBackWithTheDefaultMapping) {
    const ToolResult mail = Run({"export", Fixture("book1033.dat"), "--side", "mail"});
    ASSERT_EQ(mail.exitCode, 0) << mail.err.constData();
    // Groups are left out; the text stays in the code page.
    EXPECT_EQ(mail.out,
              "Name,Mail,Comment\r\n"
              "Caf\xE9 B\xFCro,cafe@example.com,Ground floor\r\n"
              "Front Desk,desk@example.com,Lobby\r\n");

    const QString out = TempPath("pc.csv");
    const ToolResult pc =
        Run({"export", Fixture("book1033.dat"), "--side", "pc", "--out", out, "--utf8"});
    ASSERT_EQ(pc.exitCode, 0) << pc.err.constData();
    EXPECT_TRUE(pc.out.isEmpty());
    // A UTF-8 export says so with its byte-order mark.
    EXPECT_EQ(ReadBytes(out),
              "\xEF\xBB\xBF"
              "Name,Address,Comment,Folder\r\n"
              "Scan Share,scanhost,Second floor,3\r\n"
              "Plot Room,10.0.0.5,Basement,0\r\n");

    const QString utf8 = TempPath("mail.csv");
    ASSERT_EQ(Run({"export", Fixture("book1033.dat"), "--side", "mail", "--utf8", "--out", utf8})
                  .exitCode,
              0);
    const ToolResult back = Run({"csv", utf8, "--name", "0", "--address", "1", "--comment", "2"});
    ASSERT_EQ(back.exitCode, 0);
    EXPECT_TRUE(
        back.out.contains("\"name\":\"Caf\xC3\xA9 B\xC3\xBCro\",\"address\":"
                          "\"cafe@example.com\",\"comment\":\"Ground floor\""))
        << back.out.constData();

    const ToolResult japanese =
        Run({"--language", "1041", "export", Fixture("book1041.dat"), "--side", "mail"});
    ASSERT_EQ(japanese.exitCode, 0) << japanese.err.constData();
    EXPECT_TRUE(japanese.out.startsWith("Name,Name2,Mail,Comment\r\n"));
}

TEST_F(CsvTest, AnExportOfHalfWidthKatakanaReadsBackInEitherEncoding) {
    // 0xD0 0xB7 is "ﾐｷ" in code page 932 and also valid UTF-8 (a Cyrillic letter).
    const QString book = TempPath("address.dat");
    WriteBytes(book,
               "// This is Halvorn Brevia Utility Data.(v103)\r\n[VERSION]=103\r\n"
               "[MAIL_ADDR]=1,1,\xD0\xB7,miki@example.com,Sales,Miki\r\n");
    const QByteArray expected =
        "{\"rows\":[{\"name\":\"\xEF\xBE\x90\xEF\xBD\xB7\",\"address\":\"miki@example.com\","
        "\"comment\":\"Sales\",\"name2\":\"Miki\",\"checkLevel\":0,\"mark\":\"\"}]}\n";
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "code page");
        const QString out = TempPath(utf8 ? "utf8.csv" : "cp932.csv");
        QStringList args{"--language", "1041", "export", book, "--side", "mail", "--out", out};
        if (utf8) {
            args << "--utf8";
        }
        ASSERT_EQ(Run(args).exitCode, 0);
        EXPECT_EQ(ReadBytes(out).startsWith("\xEF\xBB\xBF"), utf8);
        const ToolResult back = Run({"--language", "1041", "csv", out, "--name", "0", "--name2",
                                     "1", "--address", "2", "--comment", "3"});
        ASSERT_EQ(back.exitCode, 0) << back.err.constData();
        EXPECT_EQ(back.out, expected);
    }
}

TEST_F(CsvTest, ExportNeverWritesItsInput) {
    const QString book = TempPath("address.dat");
    ASSERT_TRUE(QFile::copy(Fixture("book1033.dat"), book));
    const QByteArray before = ReadBytes(book);
    ExpectRefused(Run({"export", book, "--side", "mail", "--out", book}));
    ExpectRefused(Run({"export", book, "--side", "all"}));
    EXPECT_EQ(ReadBytes(book), before);
}

}  // namespace
