#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QScrollBar>

#include "ViewTestSupport.h"
#include "framework/MessageBox.h"
#include "support/EntryFixtures.h"
#include "ui/SideModel.h"

namespace viewtest {
namespace {

std::string ThreeDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", value);
    return text;
}

std::string BookOf(int count) {
    std::vector<std::string> lines{"// header"};
    for (int i = 1; i <= count; ++i) {
        lines.push_back("[MAIL_ADDR]=1," + std::to_string(i) + ",name" + ThreeDigits(i) +
                        ",n@example.com,");
    }
    return BookText(lines);
}

int LastWidth(const framework::ListControl& list) {
    return list.GetColumnWidth(list.GetColumnCount() - 1);
}

void AddMailRow(CAddrConfigView& view, int regNo) {
    view.AddRecord(testsupport::MailEntry("added" + ThreeDigits(regNo), regNo, "a@example.com"));
}

class LastColumnTest : public ViewTest {};

// The list measures its page only once it is laid out on the screen, which start-up comes before.
TEST_F(LastColumnTest, AStartWithRowsThatFitKeepsTheFullWidth) {
    WriteDataFile(BookOf(4));
    Start();
    ASSERT_FALSE(List().HasVerticalScrollBar());
    EXPECT_EQ(LastWidth(List()), FullLastWidth());
}

TEST_F(LastColumnTest, AStartWithMoreRowsThanFitNarrowsOnce) {
    WriteDataFile(BookOf(60));
    Start();
    ASSERT_TRUE(List().HasVerticalScrollBar());
    EXPECT_EQ(LastWidth(List()), FullLastWidth() - 16);
}

TEST_F(LastColumnTest, NarrowsWithTheScrollBarAndWidensAtTheNextInsertionWithout) {
    WriteDataFile(BookOf(2));
    Start();
    const int full = FullLastWidth();
    ASSERT_EQ(LastWidth(List()), full);
    const int fit = List().GetCountPerPage();
    ASSERT_GT(fit, 3) << "the window shows a page of rows";

    int regNo = 3;
    while (List().GetItemCount() < fit) {
        AddMailRow(View(), regNo++);
        ASSERT_EQ(LastWidth(List()), full) << List().GetItemCount() << " rows fit";
    }
    AddMailRow(View(), regNo++);
    ASSERT_TRUE(List().HasVerticalScrollBar());
    EXPECT_EQ(LastWidth(List()), full - 16) << "one row more than fit";
    AddMailRow(View(), regNo++);
    EXPECT_EQ(LastWidth(List()), full - 16) << "it narrows once only";

    // The list's own scroll bar then leaves room for every column.
    QCoreApplication::processEvents();
    EXPECT_TRUE(List().verticalScrollBar()->isVisible());
    EXPECT_EQ(List().horizontalScrollBar()->maximum(), 0);

    while (View().Records().rowCount() > 2) {
        View().Records().RemoveRecord(0);
    }
    EXPECT_EQ(LastWidth(List()), full - 16) << "deleting alone changes no width";
    AddMailRow(View(), regNo++);
    EXPECT_EQ(LastWidth(List()), full) << "the next insertion without a scroll bar widens it";
    AddMailRow(View(), regNo++);
    EXPECT_EQ(LastWidth(List()), full) << "it widens once only";
}

TEST_F(LastColumnTest, TheRuleStartsAfreshWithTheColumnsOfASide) {
    WriteDataFile(BookOf(60));
    Start();
    ASSERT_EQ(LastWidth(List()), FullLastWidth() - 16);
    ShowSide(book::Side::Pc);
    EXPECT_EQ(LastWidth(List()), FullLastWidth()) << "no PC rows: the new columns keep full width";
    View().AddRecord(testsupport::PcEntry("pc", 1, "10.0.0.1", 1));
    EXPECT_EQ(LastWidth(List()), FullLastWidth());
    ShowSide(book::Side::Mail);
    EXPECT_EQ(LastWidth(List()), FullLastWidth() - 16) << "the rebuilt columns narrow again";
}

}  // namespace
}  // namespace viewtest
