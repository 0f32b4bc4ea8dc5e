// The quoting rule of the CSV reader, record by record.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "BookTestSupport.h"
#include "book/CsvFile.h"
#include "platform/ProcessLocale.h"

namespace booktest {
namespace {

struct Row {
    std::string name;
    std::string address;
    std::string comment;

    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.name << "|" << row.address << "|" << row.comment << "}";
}

constexpr book::CsvColumns kColumns{.commentColumn = 2, .addressColumn = 1, .nameColumn = 0};

std::vector<Row> Read(book::CsvBytes bytes) {
    std::vector<Row> rows;
    const book::CsvStatus status =
        book::ReadCsvRows(bytes, book::CsvReadOptions{}, kColumns, book::Edition::Standard,
                          [&rows](const book::CsvRow& row) {
                              rows.push_back({std::string(row.name), std::string(row.address),
                                              std::string(row.comment)});
                              return true;
                          });
    EXPECT_TRUE(status.Ok());
    return rows;
}

TEST(CsvQuoteTest, QuotedFieldsAreUnquoted) {
    platform::SetCodePage(1252);
    struct Case {
        const char* what;
        std::string records;  // after the title line
        std::vector<Row> rows;
        int lines;  // CountCsvLines: records plus the title line plus one
    };
    const Case cases[] = {
        {"every field quoted",
         "\"Ann\",\"a@example.com\",\"x\"\r\n",
         {{"Ann", "a@example.com", "x"}},
         3},
        {"doubled quotes",
         "\"Ann \"\"Nan\"\" Lee\",a@example.com\n\"\"\"Bo\"\"\",b@x\n",
         {{"Ann \"Nan\" Lee", "a@example.com", ""}, {"\"Bo\"", "b@x", ""}},
         4},
        {"separators inside",
         "\"Lee, Ann\",a@example.com,\"a, b,\"\n",
         {{"Lee, Ann", "a@example.com", "a, b,"}},
         3},
        {"line ends inside",
         "Ann,a@example.com,\"one\r\ntwo\nthree\"\r\nBob,b@x\r\n",
         {{"Ann", "a@example.com", "one two three"}, {"Bob", "b@x", ""}},
         4},
        {"a line end at the edge",
         "Ann,a@example.com,\"\nx\n\"\n",
         {{"Ann", "a@example.com", "x"}},
         3},
        {"text after the closing quote",
         "\"Ann\" Lee,a@example.com,\"c\"x\"y\"\n",
         {{"Ann Lee", "a@example.com", "cx\"y\""}},
         3},
        {"empty quoted fields",
         "\"\",a@example.com,\"\"\n\"\",\"\",\"\"\n",
         {{"", "a@example.com", ""}},
         4},
        {"trimmed after unquoting",
         "\"  Ann \",\" a@example.com\r\n\"\n",
         {{"Ann", "a@example.com", ""}},
         3},
        // Only a quote that begins a field quotes it.
        {"quote inside an unquoted field",
         "Ann\"s,\"a\"@x, \"c,d\"\n",
         {{"Ann\"s", "a@x", "\"c"}},
         3},
        {"unclosed, then more lines",
         "Ann,a@example.com,\"open, comment\r\nBob,b@x,c\r\n",
         {{"Ann", "a@example.com", "open, comment"}, {"Bob", "b@x", "c"}},
         4},
        {"unclosed at the end", "Ann,\"a@example.com", {{"Ann", "a@example.com", ""}}, 3},
        {"unclosed doubled quotes",
         "Ann,a@x,\"say \"\"hi\"\"\nBob,b@x\n",
         {{"Ann", "a@x", "say \"hi\""}, {"Bob", "b@x", ""}},
         4},
        // A quote that closes on a later line takes those lines in.
        {"closed lines later",
         "Ann,\"a@example.com\nBob,b@x\",c\nCy,c@x\n",
         {{"Ann", "a@example.com Bob,b@x", "c"}, {"Cy", "c@x", ""}},
         4},
        {"a quote closing at the end", "Ann,a@x,\"c\"", {{"Ann", "a@x", "c"}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = "Name,Mail,Comment\r\n" + c.records;
        const std::vector<Row> whole = Read({file});
        EXPECT_EQ(whole, c.rows);
        EXPECT_EQ(book::CountCsvLines(book::CsvBytes{file}, {}), c.lines);
        for (std::size_t piece = 1; piece <= 5; ++piece) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(Read({file, piece}), whole);
            EXPECT_EQ(book::CountCsvLines(book::CsvBytes{file, piece}, {}), c.lines);
        }
    }
}

TEST(CsvQuoteTest, QuotedTitlesAreUnquotedBeforeTheyAreShown) {
    platform::SetCodePage(1252);
    const std::string file =
        "\"First Name\",\"Last, Name\",\"E-mail\r\nAddress\",\"\",\"Note \"\"1\"\"\"\r\nx\r\n";
    EXPECT_EQ(
        book::ReadCsvTitles(book::CsvBytes{file}, {}),
        (std::vector<std::string>{"First Name", "Last, Name", "E-mail Address", "", "Note \"1\""}));
    EXPECT_EQ(book::ReadCsvColumnNames(book::CsvBytes{file}, "Column"),
              (std::vector<std::string>{"\"First Name\"", "\"Last, Name\"", "\"E-mail Address\"",
                                        "(Column 3)", "\"Note \"1\"\""}));
    EXPECT_EQ(book::CountCsvColumns(book::CsvBytes{file}), 5);
    // A title whose quote never closes ends with its line.
    EXPECT_EQ(book::ReadCsvTitles(book::CsvBytes{"Name,\"Mail\nAnn,a@x\n"}, {}),
              (std::vector<std::string>{"Name", "Mail"}));
}

TEST(CsvQuoteTest, TheSeparatorGuessIgnoresQuotedSeparators) {
    platform::SetCodePage(1252);
    const std::string file = "\"Name; first\";\"Mail, or not\";Note\r\nAnn;a@x;\r\n";
    EXPECT_EQ(book::GuessCsvReadOptions(book::CsvBytes{file}).separator,
              book::CsvSeparator::Semicolon);
    const std::string commas = "\"a;b;c\",d\r\n";
    EXPECT_EQ(book::GuessCsvReadOptions(book::CsvBytes{commas}).separator,
              book::CsvSeparator::Comma);
}

}  // namespace
}  // namespace booktest
