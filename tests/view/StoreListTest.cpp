#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "framework/MessageBox.h"
#include "support/EntryFixtures.h"
#include "ui/SideModel.h"

namespace viewtest {
namespace {

using Texts = std::vector<std::string>;

const char* const kHeader = "// This is Halvorn Brevia Utility Data.";

// b (001), A (003), c (002), whose addresses and comments each sort in another order, and a group.
std::string MailBook() {
    return BookText({
        kHeader,
        "[MAIL_ADDR]=1,1,b,b@example.com,zz",
        "[MAIL_ADDR]=1,3,A,a@example.com,yy",
        "[MAIL_ADDR]=1,2,c,c@example.com,xx",
        "[MAIL_ADDR]=3,4,d,the group",
        "[MAIL_ADDR_GM]=4,4,b,b@example.com,",
    });
}

std::string StoredMailBook() {
    return BookText({
        kHeader,
        "[MAIL_ADDR]=1,3,A,a@example.com,yy",
        "[MAIL_ADDR]=1,1,b,b@example.com,zz",
        "[MAIL_ADDR]=1,2,c,c@example.com,xx",
        "",
        "[MAIL_ADDR]=3,4,d,the group",
        "[MAIL_ADDR_GM]=4,4,b,b@example.com,",
    });
}

class StoreListTest : public ViewTest {};

TEST_F(StoreListTest, WritesInNameOrderAndSortsBackByTheColumnShown) {
    WriteDataFile(MailBook());
    Start();
    struct SortedBy {
        int column;
        Texts names;  // the order of column 0 after the store
    };
    const SortedBy cases[] = {
        {0, {"A", "b", "c", "d"}},
        {1, {"b", "c", "A", "d"}},
        {2, {"d", "A", "b", "c"}},
        {3, {"d", "c", "A", "b"}},
    };
    for (const SortedBy& c : cases) {
        View().OnColumnClick(c.column);
        if (View().SortDescending()) {
            View().OnColumnClick(c.column);
        }
        ASSERT_EQ(View().SortColumn(), c.column);
        ASSERT_TRUE(WriteBytes(View().MailWorkPath(), "stale"));
        m_frame->SetRowCountText(QStringLiteral("stale"));

        EXPECT_TRUE(View().StoreList());
        EXPECT_EQ(ReadBytes(View().MailWorkPath()), StoredMailBook()) << "sorted by " << c.column;
        EXPECT_EQ(View().SortColumn(), c.column);
        EXPECT_FALSE(View().SortDescending());
        EXPECT_EQ(Column(0), c.names) << "sorted by " << c.column;
        EXPECT_EQ(m_frame->RowCountText(), QStringLiteral("4"));
    }
    EXPECT_EQ(View().IsDirty(), 0) << "storing is no change of the book";
}

TEST_F(StoreListTest, ADescendingListComesBackAscending) {
    WriteDataFile(MailBook());
    Start();
    View().OnColumnClick(3);
    View().OnColumnClick(3);
    ASSERT_TRUE(View().SortDescending());
    ASSERT_EQ(Column(3), (Texts{"zz", "yy", "xx", "the group"}));

    EXPECT_TRUE(View().StoreList());
    EXPECT_EQ(View().SortColumn(), 3);
    EXPECT_FALSE(View().SortDescending());
    EXPECT_EQ(Column(3), (Texts{"the group", "xx", "yy", "zz"}));
}

TEST_F(StoreListTest, RunningItTwiceWritesTheSameAndKeepsTheRows) {
    WriteDataFile(MailBook());
    Start();
    View().OnColumnClick(1);
    const std::vector<Row> rows = Rows();
    ASSERT_TRUE(View().StoreList());
    const std::string first = ReadBytes(View().MailWorkPath());
    ASSERT_TRUE(View().StoreList());
    EXPECT_EQ(ReadBytes(View().MailWorkPath()), first);
    const std::vector<Row> after = Rows();
    ASSERT_EQ(after.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(after[i].texts, rows[i].texts);
        EXPECT_EQ(after[i].icon, rows[i].icon);
        EXPECT_EQ(after[i].key, rows[i].key) << "keys stay with their rows";
    }
}

TEST_F(StoreListTest, AnEmptySideWritesTheHeaderOnly) {
    WriteDataFile(BookText(
        {kHeader, "[PC_ADDR]=2,7,share,10.0.0.7,7,c", "[MAIL_ADDR]=1,1,m,m@example.com,"}));
    Start();
    ShowSide(book::Side::Pc);
    View().Records().ResetRecords({});
    const std::string mailCopy = ReadBytes(View().MailWorkPath());

    EXPECT_TRUE(View().StoreList());
    EXPECT_EQ(ReadBytes(View().PcWorkPath()), BookText({kHeader}));
    EXPECT_EQ(ReadBytes(View().MailWorkPath()), mailCopy) << "the other side is left alone";
}

TEST_F(StoreListTest, WritesThePcSideWithFolderNumbersAndGroupPasswords) {
    WriteDataFile(BookText({
        kHeader,
        "[PC_ADDR]=5,11,pcgroup,1234,group of pcs",
        "[PC_ADDR_GM]=6,11,share,10.0.0.7,7",
        "[PC_ADDR]=2,3,share,10.0.0.7,7,c",
    }));
    Start();
    ShowSide(book::Side::Pc);
    View().AddRecord(testsupport::PcEntry("new", 5, "10.0.0.5", 7, "added"));
    View().Resort();

    EXPECT_TRUE(View().StoreList());
    EXPECT_EQ(ReadBytes(View().PcWorkPath()), BookText({
                                                  kHeader,
                                                  "[PC_ADDR]=2,5,new,10.0.0.5,7,added",
                                                  "",
                                                  "[PC_ADDR]=5,11,pcgroup,1234,group of pcs",
                                                  "[PC_ADDR_GM]=6,11,share,10.0.0.7,7",
                                                  "[PC_ADDR]=2,3,share,10.0.0.7,7,c",
                                              }));
}

TEST_F(StoreListTest, TheJapaneseEditionSeparatesTheNamesAgain) {
    WriteDataFile(BookText({
        "// This is Halvorn Brevia Utility Data.(v103)",
        "[VERSION]=103",
        "[MAIL_ADDR]=1,1,zed,z@example.com,,\x82\xA0",
        "[MAIL_ADDR]=1,2,Bob,b@example.com,c,\x82\xA2",
        "[MAIL_ADDR]=1,3,adam,a@example.com,,",
    }));
    Start(QStringLiteral("Japanese"));
    View().OnColumnClick(1);

    EXPECT_TRUE(View().StoreList());
    EXPECT_EQ(ReadBytes(View().MailWorkPath()), BookText({
                                                    "// This is Halvorn Brevia Utility Data.(v103)",
                                                    "[VERSION]=103",
                                                    "[MAIL_ADDR]=1,3,adam,a@example.com,,",
                                                    "[MAIL_ADDR]=1,2,Bob,b@example.com,c,\x82\xA2",
                                                    "[MAIL_ADDR]=1,1,zed,z@example.com,,\x82\xA0",
                                                }));
    EXPECT_EQ(Column(0), (Texts{"\x82\xA0 <zed>", "\x82\xA2 <Bob>", " <adam>"}));

    View().Records().ResetRecords({});
    EXPECT_TRUE(View().StoreList());
    EXPECT_EQ(ReadBytes(View().MailWorkPath()),
              BookText({"// This is Halvorn Brevia Utility Data.(v103)", "[VERSION]=103"}));
}

TEST_F(StoreListTest, FailsWhenTheWorkingCopyCannotBeWritten) {
    WriteDataFile(MailBook());
    Start();
    View().OnColumnClick(1);
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(std::remove(View().MailWorkPath().c_str()), 0);

    EXPECT_FALSE(View().StoreList());
    EXPECT_EQ(Rows().size(), rows.size());
    EXPECT_EQ(Column(1), (Texts{"001", "002", "003", "004"})) << "the order is put back";
}

}  // namespace
}  // namespace viewtest
