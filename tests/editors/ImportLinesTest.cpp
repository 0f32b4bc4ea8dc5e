// The confirmation's lines over the reader's row table: the cells of both editions, an edited
// line's own texts, a removal and a reorder that keep Qt's views consistent.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>

#include "book/CsvRowTable.h"
#include "editors/ImportLines.h"
#include "framework/ListRoles.h"

namespace {

book::CsvRowTable Table() {
    book::CsvRowTable table;
    table.Append({.name = "Ann", .address = "ann@example.com", .comment = "front", .name2 = "A"});
    table.Append({.name = "Bob", .address = "bob", .comment = "", .name2 = "B", .checkLevel = 20});
    table.Append({.name = "Cy", .address = "cy@example.com", .comment = "c", .name2 = "C"});
    return table;
}

TEST(ImportLinesTest, ShowsTheTableInTheOrderGivenWithEachEditionsColumns) {
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        ImportLines lines(japanese, 1252);
        QAbstractItemModelTester tester(&lines,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        lines.Adopt(Table(), {2, 0, 1});
        ASSERT_EQ(lines.Count(), 3);
        EXPECT_EQ(lines.columnCount(), japanese ? 5 : 4);
        const int address = japanese ? 3 : 2;
        EXPECT_EQ(lines.Text(0, 1), "Cy");
        EXPECT_EQ(lines.Text(0, address), "cy@example.com");
        EXPECT_EQ(lines.Text(2, 0), "!") << "the mark of the row's score";
        EXPECT_EQ(lines.Text(1, 0), "");
        EXPECT_EQ(lines.Key(0), 3u) << "keys in file order, the first line's 1";
        EXPECT_EQ(lines.data(lines.index(1, address), framework::ListBytesRole).toByteArray(),
                  QByteArray("ann@example.com"));
        EXPECT_EQ(lines.Text(7, 1), "") << "no such line";
        if (japanese) {
            EXPECT_EQ(lines.Text(1, 2), "A");
        }
    }
}

TEST(ImportLinesTest, EditsRemovalsAndReordersKeepEachLineWhole) {
    ImportLines lines(false, 1252);
    QAbstractItemModelTester tester(&lines, QAbstractItemModelTester::FailureReportingMode::Fatal);
    lines.Adopt(Table(), {0, 1, 2});
    // In column order; the standard edition has no second-name column.
    lines.SetTexts(1, {"", "Robert", "robert@example.com", "fixed", ""});
    EXPECT_EQ(lines.Text(1, 0), "") << "an edited line has no mark";
    EXPECT_EQ(lines.Text(1, 1), "Robert");
    EXPECT_EQ(lines.Text(1, 2), "robert@example.com");
    EXPECT_EQ(lines.Text(1, 3), "fixed");

    const QPersistentModelIndex robert = lines.index(1, 0);
    lines.Reorder({2, 1, 0});
    EXPECT_EQ(robert.row(), 1);
    EXPECT_EQ(lines.Text(0, 1), "Cy");
    EXPECT_EQ(lines.Text(2, 1), "Ann");
    lines.Reorder({0, 1});  // not every line: nothing changes
    EXPECT_EQ(lines.Text(0, 1), "Cy");

    lines.RemoveLine(0);
    EXPECT_EQ(robert.row(), 0);
    EXPECT_EQ(lines.Text(0, 1), "Robert");
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
}

}  // namespace
