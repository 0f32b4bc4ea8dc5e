#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QTest>

#include "ViewTestSupport.h"
#include "book/AddressEntry.h"
#include "platform/ProcessLocale.h"
#include "platform/SortCollation.h"
#include "ui/SideModel.h"
#include "ui/UiContext.h"
#include "view/TextOrder.h"

namespace viewtest {
namespace {

using Texts = std::vector<std::string>;

// Both sides, their groups' members, a PC line under a lower-case key and empty lines.
std::string MixedBook() {
    return BookText({
        "// This is Halvorn Brevia Utility Data.",
        "[MAIL_ADDR]=1,2,bob,bob@example.com,friend",
        "[PC_ADDR]=2,7,share,192.168.0.7,7,pc one",
        "[pc_addr]=2,8,lower,10.0.0.8,8,lower-case key",
        "[MAIL_ADDR]=7,9,odd,odd kind",
        "[PC_ADDR]=9,12,oddpc,x,odd pc",
        "",
        "[MAIL_ADDR]=3,10,team,the team",
        "[MAIL_ADDR_GM]=4,10,bob,bob@example.com,",
        "",
        "[PC_ADDR]=5,11,pcgroup,1234,group of pcs",
        "[PC_ADDR_GM]=6,11,share,192.168.0.7,7",
        "[MAIL_ADDR]=1,1,Alice,alice@example.com,",
    });
}

std::set<std::uint32_t> KeysOf(const std::vector<Row>& rows) {
    std::set<std::uint32_t> keys;
    for (const Row& row : rows) {
        keys.insert(row.key);
    }
    return keys;
}

std::set<std::uint32_t> KeysUpTo(std::uint32_t count) {
    std::set<std::uint32_t> keys;
    for (std::uint32_t key = 0; key < count; ++key) {
        keys.insert(key);
    }
    return keys;
}

void ClickHeader(framework::ListControl& list, int column) {
    QHeaderView* header = list.header();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, header->height() / 2));
}

std::vector<std::uint32_t> KeyOrder(const framework::ListControl& list) {
    std::vector<std::uint32_t> keys;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        keys.push_back(list.GetItemData(row));
    }
    return keys;
}

class LoadSideTest : public ViewTest {
protected:
    // A header click sorts the column from the number order as a stable sort by the comparison
    // of two records sorts it, ascending and descending: in the Japanese edition's column 0 the
    // first names collated, elsewhere the texts shown in the list's text order.
    void ExpectTheComparisonsOrder(int column) {
        const std::uint32_t locale = View().Context().sortLocale;
        const std::uint32_t codePage = platform::CodePage();
        const bool names = View().Context().IsJapaneseEdition() && column == 0;
        const auto compare = [&](std::uint32_t a, std::uint32_t b) {
            const ui::SideModel& records = View().Records();
            if (names) {
                return platform::MbsICollate(records.Record(static_cast<int>(a)).entry.name,
                                             records.Record(static_cast<int>(b)).entry.name, locale,
                                             codePage);
            }
            return CompareTexts(List().GetItemText(List().FindItemByKey(a), column),
                                List().GetItemText(List().FindItemByKey(b), column), locale,
                                codePage);
        };
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(std::to_string(column) + (descending ? " descending" : ""));
            View().OnColumnClick(1);
            std::vector<std::uint32_t> expected = KeyOrder(List());
            std::stable_sort(expected.begin(), expected.end(),
                             [&](std::uint32_t a, std::uint32_t b) {
                                 return (descending ? -1 : 1) * compare(a, b) < 0;
                             });
            View().OnColumnClick(column);
            if (descending) {
                View().OnColumnClick(column);
            }
            ASSERT_EQ(View().SortDescending(), descending);
            EXPECT_EQ(KeyOrder(List()), expected);
        }
    }
};

TEST_F(LoadSideTest, LoadsTheMailSideSortedWithItsIcons) {
    WriteDataFile(MixedBook());
    Start();
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    const Texts expected[] = {
        {"Alice", "001", "alice@example.com", ""},
        {"bob", "002", "bob@example.com", "friend"},
        {"odd", "009", "", "odd kind"},
        {"team", "010", "", "the team"},
    };
    const int icons[] = {ImgMailAddress, ImgMailAddress, ImgMailAddress, ImgMailGroup};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].texts, expected[i]) << "row " << i;
        EXPECT_EQ(rows[i].icon, icons[i]) << "row " << i;
    }
    EXPECT_EQ(KeysOf(rows), KeysUpTo(4));
    EXPECT_EQ(m_frame->RowCountText(), QStringLiteral("4"));
    EXPECT_EQ(View().SortColumn(), 0);
    EXPECT_FALSE(View().SortDescending());
    EXPECT_EQ(m_doc->GetGroupMemberCount(10), 1) << "the mail group's member is read";
    const std::string mailCopy = ReadBytes(View().MailWorkPath());
    EXPECT_EQ(mailCopy.find("[pc_addr]"), std::string::npos) << "PC lines in any letter case";
    EXPECT_EQ(mailCopy.find("\r\n\r\n"), std::string::npos) << "no empty lines";
}

TEST_F(LoadSideTest, LoadsThePcSideWithItsIconsAndEmptyGroupTexts) {
    WriteDataFile(MixedBook());
    Start();
    ShowSide(book::Side::Pc);
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 3u) << "the line under the lower-case key is no PC line";
    const Texts expected[] = {
        {"oddpc", "012", "", "000", "odd pc"},
        {"pcgroup", "011", "", "", "group of pcs"},
        {"share", "007", "192.168.0.7", "007", "pc one"},
    };
    const int icons[] = {ImgPcAddress, ImgPcGroup, ImgPcAddress};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].texts, expected[i]) << "row " << i;
        EXPECT_EQ(rows[i].icon, icons[i]) << "row " << i;
    }
    EXPECT_EQ(KeysOf(rows), KeysUpTo(3)) << "keys restart at every load";
    EXPECT_EQ(m_frame->RowCountText(), QStringLiteral("3"));
    std::string password;
    EXPECT_TRUE(m_doc->GetGroupPassword(11, password));
    EXPECT_EQ(password, "1234");
    EXPECT_EQ(m_doc->GetGroupMemberCount(11), 1);

    ShowSide(book::Side::Mail);
    EXPECT_EQ(KeysOf(Rows()), KeysUpTo(4));
    EXPECT_EQ(m_frame->RowCountText(), QStringLiteral("4"));
}

TEST_F(LoadSideTest, TheJapaneseEditionShowsBothNamesAndSortsByTheFirst) {
    // name2 of zed is "あ", of Bob "い": by the texts shown zed would come before Bob, and by the
    // names with letter case counted Bob before adam.
    WriteDataFile(BookText({
        "// This is Halvorn Brevia Utility Data.(v103)",
        "[VERSION]=103",
        "[MAIL_ADDR]=1,1,zed,z@example.com,,\x82\xA0",
        "[MAIL_ADDR]=1,2,Bob,b@example.com,,\x82\xA2",
        "[MAIL_ADDR]=1,3,adam,a@example.com,,",
    }));
    Start(QStringLiteral("Japanese"));
    EXPECT_EQ(Column(0), (Texts{" <adam>", "\x82\xA2 <Bob>", "\x82\xA0 <zed>"}));
    ASSERT_EQ(View().Records().rowCount(), 3);
    for (const Row& row : Rows()) {
        const book::AddressEntry& entry = View().Records().Record(static_cast<int>(row.key)).entry;
        EXPECT_EQ(row.texts[0], entry.name2 + " <" + entry.name + ">");
    }

    ClickHeader(List(), 1);
    EXPECT_EQ(Column(1), (Texts{"001", "002", "003"})) << "other columns by the texts shown";
    ClickHeader(List(), 0);
    EXPECT_EQ(Column(1), (Texts{"003", "002", "001"}));

    ShowSide(book::Side::Pc);
    EXPECT_EQ(View().Records().rowCount(), 0) << "the names go with the records";
}

TEST_F(LoadSideTest, HeaderClicksToggleTheOrder) {
    WriteDataFile(BookText({
        "// header",
        "[MAIL_ADDR]=1,10,b,b@example.com,beta",
        "[MAIL_ADDR]=1,9,A,a@example.com,",
        "[MAIL_ADDR]=1,11,c,c@example.com,alpha",
    }));
    Start();
    ASSERT_EQ(Column(0), (Texts{"A", "b", "c"}));

    ClickHeader(List(), 0);
    EXPECT_EQ(Column(0), (Texts{"c", "b", "A"})) << "the first click on column 0 descends";
    EXPECT_TRUE(View().SortDescending());
    ClickHeader(List(), 0);
    EXPECT_EQ(Column(0), (Texts{"A", "b", "c"})) << "the next one ascends";
    ClickHeader(List(), 0);
    EXPECT_EQ(Column(0), (Texts{"c", "b", "A"}));

    ClickHeader(List(), 1);
    EXPECT_EQ(Column(1), (Texts{"009", "010", "011"})) << "another column ascends at once";
    EXPECT_EQ(View().SortColumn(), 1);
    EXPECT_FALSE(View().SortDescending());

    ClickHeader(List(), 3);
    EXPECT_EQ(Column(3), (Texts{"", "alpha", "beta"})) << "an empty comment first";
    ClickHeader(List(), 3);
    EXPECT_EQ(Column(3), (Texts{"beta", "alpha", ""})) << "and last when descending";

    m_frame->SetRowCountText(QStringLiteral("stale"));
    View().Resort();
    EXPECT_EQ(Column(3), (Texts{"", "alpha", "beta"})) << "a re-sort always ends ascending";
    EXPECT_EQ(m_frame->RowCountText(), QStringLiteral("3"));
}

TEST_F(LoadSideTest, EveryAddedRecordIsShownAndCounted) {
    Start();
    const auto entry = [](std::uint16_t kind) {
        book::AddressEntry added;
        added.kind = kind;
        added.regNo = 1;
        added.name = "n";
        return added;
    };
    for (int i = 0; i < 3; ++i) {
        const int row = View().AddRecord(entry(book::MailAddress));
        EXPECT_EQ(List().GetItemData(row), static_cast<std::uint32_t>(i)) << "its record's place";
        EXPECT_EQ(List().GetItemText(row, 0), "n");
        EXPECT_EQ(m_frame->RowCountText(), QString::number(i + 1));
    }
    EXPECT_EQ(List().GetIconIndex(View().AddRecord(entry(book::MailGroup))), ImgMailGroup);
    // A kind of no side is the side's destination.
    EXPECT_EQ(List().GetIconIndex(View().AddRecord(entry(book::PcGroup))), ImgMailAddress);
    EXPECT_EQ(m_frame->RowCountText(), QStringLiteral("5"));

    ShowSide(book::Side::Pc);
    EXPECT_EQ(List().GetIconIndex(View().AddRecord(entry(book::PcGroup))), ImgPcGroup);
    EXPECT_EQ(List().GetIconIndex(View().AddRecord(entry(book::MailGroup))), ImgPcAddress);
}

// Rows with equal names keep the order a load always gave them: each record went on top of the
// rows before it, and the stable sort kept that, so equal names show last record first. The
// records still follow the file.
class EqualNamesTest : public LoadSideTest {
protected:
    void LoadAndCheck(const QString& language) {
        WriteDataFile(BookText({
            "// This is Halvorn Brevia Utility Data.(v103)",
            "[VERSION]=103",
            "[MAIL_ADDR]=1,3,same,c@example.com,third in file,\x82\xA0",
            "[MAIL_ADDR]=1,1,same,a@example.com,first,\x82\xA0",
            "[MAIL_ADDR]=1,9,other,o@example.com,,\x82\xA2",
            "[MAIL_ADDR]=1,5,same,e@example.com,,\x82\xA0",
            "[MAIL_ADDR]=3,2,same,group,\x82\xA0",
            "[MAIL_ADDR]=1,4,same,d@example.com,last,\x82\xA0",
        }));
        Start(language);
        EXPECT_EQ(Column(1), (Texts{"009", "004", "002", "005", "001", "003"}));
        EXPECT_EQ(KeyOrder(List()), (std::vector<std::uint32_t>{2, 5, 4, 3, 1, 0}))
            << "records in file order";
        EXPECT_EQ(List().GetIconIndex(2), ImgMailGroup);
        EXPECT_EQ(m_frame->RowCountText(), QStringLiteral("6"));
    }
};

TEST_F(EqualNamesTest, KeepTheirOrderAfterALoad) {
    LoadAndCheck(QStringLiteral("English"));
}

TEST_F(EqualNamesTest, KeepTheirOrderAfterALoadInTheJapaneseEdition) {
    LoadAndCheck(QStringLiteral("Japanese"));
    EXPECT_EQ(View().Records().Record(2).entry.name, "other");
    EXPECT_EQ(View().Records().Record(0).entry.name2, "\x82\xA0");
}

// The Japanese edition sorts column 0 by collation keys made once per sort; the order must be
// the one the comparison of two rows gives, ascending and descending, whatever the names hold.
TEST_F(LoadSideTest, TheJapaneseNameSortKeepsTheComparisonsOrder) {
    const std::vector<std::string> names = {
        "adam",     "Adam",     "ADAM",     "",     "b",        "B",     "\x82\xA0", "\x82\xA2",
        "\x83\x41", "\x82\x60", "\x82\x81", "\xB1", "\x81",     "a\x81", "-",        " x",
        "x",        "\x01",     "zed",      "Zed",  "\x85\x40", "same",  "same",     "same",
    };
    std::vector<std::string> lines = {"// This is Halvorn Brevia Utility Data.(v103)",
                                      "[VERSION]=103"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        lines.push_back("[MAIL_ADDR]=1," + std::to_string(i + 1) + "," + names[i] + ",m" +
                        std::to_string(i) + "@example.com,,\x83\x41");
    }
    WriteDataFile(BookText(lines));
    Start(QStringLiteral("Japanese"));
    ExpectTheComparisonsOrder(0);
}

// Every other column sorts its rows' places by the list's text order: the same order, ties and
// both directions included, as the comparison of rows by their keys gives.
TEST_F(LoadSideTest, AColumnSortKeepsTheComparisonsOrder) {
    const std::vector<std::string> comments = {"b", "B",  "",  "a",    "b",
                                               "A", "-x", "x", "same", "same"};
    std::vector<std::string> lines = {"// This is Halvorn Brevia Utility Data."};
    for (std::size_t i = 0; i < comments.size(); ++i) {
        // Names and addresses repeat, so that every column has ties of its own.
        lines.push_back("[MAIL_ADDR]=1," + std::to_string(i + 1) + ",Name" + std::to_string(i % 3) +
                        ",m" + std::to_string(i % 4) + "@example.com," + comments[i]);
    }
    WriteDataFile(BookText(lines));
    Start();
    for (const int column : {0, 2, 3}) {
        ExpectTheComparisonsOrder(column);
    }
}

}  // namespace
}  // namespace viewtest
