// A book beyond what the editor keeps is told at load, in one message, before anything can be
// applied: entries past 100 on a side, group numbers held by more than one group (the table merges
// them), members past 30 in a group (the table leaves them out).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "book/CAddrConfigDoc.h"
#include "framework/MessageBox.h"
#include "framework/MessageBoxHook.h"
#include "view/LoadReport.h"

namespace viewtest {
namespace {

std::string Padded(int number) {
    return (number < 10 ? "00" : number < 100 ? "0" : "") + std::to_string(number);
}

// `destinations` mail destinations, `groups` mail groups numbered from 200 whose numbers repeat
// after `distinct`, and `members` member lines under each group entry.
std::string MailBook(int destinations, int groups, int distinct, int members) {
    std::vector<std::string> lines = {"// This is Halvorn Brevia Utility Data."};
    for (int i = 1; i <= destinations; ++i) {
        lines.push_back("[MAIL_ADDR]=1," + std::to_string(i) + ",d" + Padded(i) + ",d" +
                        std::to_string(i) + "@example.com,");
    }
    for (int i = 0; i < groups; ++i) {
        const std::string number = std::to_string(200 + i % distinct);
        lines.push_back("[MAIL_ADDR]=3," + number + ",g" + std::to_string(i) + ",");
        for (int m = 1; m <= members; ++m) {
            lines.push_back("[MAIL_ADDR_GM]=4," + number + ",m" + std::to_string(i) + "-" +
                            std::to_string(m) + ",x@example.com,");
        }
    }
    lines.push_back("[PC_ADDR]=2,1,pc,10.0.0.1,1,");
    return BookText(lines);
}

TEST(LoadLossesTest, CountsWhatTheListAndTheTableCannotKeep) {
    struct Case {
        const char* what;
        int destinations, groups, distinct, members;
        LoadLosses expected;
    };
    const Case cases[] = {
        {"a book within the caps", 90, 3, 3, 30, {0, 0, 0}},
        {"entries past 100", 120, 0, 1, 0, {20, 0, 0}},
        {"a group of 35", 1, 1, 1, 35, {0, 0, 5}},
        // Four entries share two numbers: two records of 2 x 10 members each, all kept.
        {"repeated numbers", 1, 4, 2, 10, {0, 2, 0}},
        // The same with 20 each: a record keeps 30 of its 40.
        {"repeated numbers past 30", 1, 4, 2, 20, {0, 2, 20}},
        // 10,000 groups over 150 numbers: 100 records of 30 members.
        {"the hand-made book", 0, 10000, 150, 2, {9900, 150, 20000 - 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const std::string path = folder.path().toStdString() + "/address.dat";
        testsupport::WriteBytes(
            QString::fromStdString(path),
            QByteArray::fromStdString(MailBook(c.destinations, c.groups, c.distinct, c.members)));
        CAddrConfigDoc doc(book::Edition::Standard);
        doc.SetTouchesSharedFile(false);
        std::vector<book::AddressEntry> entries(
            static_cast<std::size_t>(doc.CountEntries(path, book::Side::Mail)));
        entries.resize(static_cast<std::size_t>(doc.ReadBook(path, book::Side::Mail, entries)));
        const LoadLosses losses = FindLoadLosses(entries, doc, doc.CountMemberLines(path));
        EXPECT_EQ(losses.entriesBeyondCap, c.expected.entriesBeyondCap);
        EXPECT_EQ(losses.sharedGroupNumbers, c.expected.sharedGroupNumbers);
        EXPECT_EQ(losses.membersLeftOut, c.expected.membersLeftOut);
        EXPECT_EQ(losses.Any(), c.expected.Any());
    }
}

using LoadReportTest = ViewTest;

TEST_F(LoadReportTest, BookBeyondTheCapsIsToldOnceAtLoadBeforeAnythingIsApplied) {
    WriteDataFile(MailBook(110, 4, 2, 20));
    m_boxes.QueueAnswer(framework::IDOK);
    Start(QStringLiteral("English"), false);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    const framework::ShownMessageBox& box = m_boxes.Shown().front();
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.flags, framework::MB_OK);
    // 114 entries, two numbers held by two groups each, 80 member lines of which 60 are kept.
    EXPECT_EQ(box.text, m_setup->Context().FormatMessageText(1110, QStringList{"14", "2", "20"}));
    EXPECT_TRUE(box.text.startsWith("This side of the address book holds more"));
    EXPECT_FALSE(View().IsDirty());

    // Once per working copy: the sides come and go without another word.
    ShowSide(book::Side::Pc);
    ShowSide(book::Side::Mail);
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}

TEST_F(LoadReportTest, BookWithinTheCapsLoadsWithoutAWord) {
    WriteDataFile(MailBook(97, 3, 3, 30));
    Start(QStringLiteral("English"), false);
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_EQ(List().GetItemCount(), 100);
}

// Kana belong to the Japanese edition, ideographs to it and the Traditional Chinese one.
bool HoldsScript(const QString& text, char16_t first, char16_t last) {
    return std::any_of(text.begin(), text.end(),
                       [&](QChar c) { return c.unicode() >= first && c.unicode() <= last; });
}

TEST_F(LoadReportTest, EveryLanguageTellsTheCountsInItsOwnScript) {
    for (const char* language :
         {"English", "Japanese", "TChinese", "German", "French", "Spanish", "Italian"}) {
        SCOPED_TRACE(language);
        WriteDataFile(MailBook(110, 4, 2, 20));
        m_boxes.ClearShown();
        m_boxes.QueueAnswer(framework::IDOK);
        Start(QString::fromLatin1(language), false);
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        const QString text = m_boxes.Shown().front().text;
        EXPECT_EQ(text, m_setup->Context().FormatMessageText(1110, QStringList{"14", "2", "20"}));
        for (const char* count : {"14", "2", "20"}) {
            EXPECT_TRUE(text.contains(QLatin1String(count))) << text.toStdString();
        }
        const bool japanese = std::string(language) == "Japanese";
        const bool chinese = std::string(language) == "TChinese";
        EXPECT_EQ(HoldsScript(text, 0x3040, 0x30FF), japanese) << text.toStdString();
        EXPECT_EQ(HoldsScript(text, 0x4E00, 0x9FFF), japanese || chinese) << text.toStdString();
        EXPECT_FALSE(m_boxes.Shown().front().caption.isEmpty());
    }
}

}  // namespace
}  // namespace viewtest
