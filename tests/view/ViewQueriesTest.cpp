#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>

#include "ViewTestSupport.h"
#include "book/AddressEntry.h"
#include "framework/MessageBox.h"
#include "ui/SideDescription.h"

namespace viewtest {
namespace {

using Texts = std::vector<std::string>;

std::string MailBook() {
    return BookText({
        "// header",
        "[MAIL_ADDR]=1,1,Alice,alice@example.com,",
        "[MAIL_ADDR]=1,2,bob,bob@example.com,",
        "[MAIL_ADDR]=3,9,team,",
        "[MAIL_ADDR_GM]=4,9,bob,bob@example.com,",
        "[PC_ADDR]=2,3,share,10.0.0.3,12,",
        "[PC_ADDR]=5,4,pcs,,",
        "[PC_ADDR_GM]=6,4,share,10.0.0.3,12",
    });
}

class ViewQueriesTest : public ViewTest {};

TEST_F(ViewQueriesTest, AnswersTheEditorsQuestions) {
    WriteDataFile(MailBook());
    Start();
    using ui::Field;
    struct ColumnCase {
        std::string text;
        Field field;
        bool expected;
    };
    const ColumnCase columns[] = {
        {"Alice", Field::Name, true},   {"alice", Field::Name, false},
        {"Alic", Field::Name, false},   {"002", Field::Number, true},
        {"2", Field::Number, false},    {"", Field::Address, true},
        {"team", Field::Number, false}, {"bob@example.com", Field::Address, true},
        {"", Field::Folder, false},  // the mail side has no folder column
    };
    for (const ColumnCase& c : columns) {
        EXPECT_EQ(View().IsTextInListColumn(c.text, c.field), c.expected)
            << "\"" << c.text << "\" in the column of field " << static_cast<int>(c.field);
    }
    struct NameCase {
        std::string text;
        bool expected;
    };
    const NameCase names[] = {
        {"ALICE", true}, {"Bob", true}, {"team", true}, {"ali", false}, {"", false}};
    for (const NameCase& c : names) {
        EXPECT_EQ(View().IsNameInList(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(View().CountAddressRows(), 2) << "groups are no address rows";

    std::vector<book::GroupMember> members(2);
    members[0].name2 = "kept";
    EXPECT_TRUE(View().GetMemberCandidates(members));
    EXPECT_EQ(members[0], (book::GroupMember{"Alice", "alice@example.com", "", "kept"}));
    EXPECT_EQ(members[1], (book::GroupMember{"bob", "bob@example.com", "", ""}));

    ShowSide(book::Side::Pc);
    EXPECT_TRUE(View().IsTextInListColumn("012", ui::Field::Folder));
    EXPECT_TRUE(View().IsTextInListColumn("004", ui::Field::Number));
    EXPECT_EQ(View().CountAddressRows(), 1);
    std::vector<book::GroupMember> pcMembers(1);
    EXPECT_TRUE(View().GetMemberCandidates(pcMembers));
    EXPECT_EQ(pcMembers[0], (book::GroupMember{"share", "10.0.0.3", "012", ""}));
}

TEST_F(ViewQueriesTest, OffersTheJapaneseMembersWithBothNames) {
    WriteDataFile(BookText({
        "// This is Halvorn Brevia Utility Data.(v103)",
        "[VERSION]=103",
        "[MAIL_ADDR]=1,1,Alice,alice@example.com,,\x82\xA0",
        "[MAIL_ADDR]=1,3,Carol,carol@example.com,,",
        "[MAIL_ADDR]=3,2,team,,",
    }));
    Start(QStringLiteral("Japanese"));
    ASSERT_EQ(View().CountAddressRows(), 2);
    std::vector<book::GroupMember> members(2);
    EXPECT_TRUE(View().GetMemberCandidates(members));
    // The first name is the member's key; a destination without a second name has it too.
    EXPECT_EQ(members[0], (book::GroupMember{"Alice", "alice@example.com", "", "\x82\xA0"}));
    EXPECT_EQ(members[1], (book::GroupMember{"Carol", "carol@example.com", "", ""}));
    // Names are taken whatever their letter case, the second names as the first.
    EXPECT_TRUE(View().IsNameInNamePairs("Alice", 1));
    EXPECT_TRUE(View().IsNameInNamePairs("alice", 1));
    EXPECT_TRUE(View().IsNameInNamePairs("TEAM", 1));
    EXPECT_FALSE(View().IsNameInNamePairs("Alic", 1));
    EXPECT_TRUE(View().IsNameInNamePairs("\x82\xA0", 0));
    EXPECT_FALSE(View().IsNameInNamePairs("alice", 0));
    EXPECT_EQ(View().FindNameByName2("\x82\xA0"), "Alice");
}

TEST_F(ViewQueriesTest, AnEmptyListOffersNoMembers) {
    Start();
    std::vector<book::GroupMember> members;
    EXPECT_EQ(View().CountAddressRows(), 0);
    EXPECT_FALSE(View().GetMemberCandidates(members));
}

TEST_F(ViewQueriesTest, DeletesTheGroupRowOfANumber) {
    WriteDataFile(MailBook());
    Start();
    EXPECT_FALSE(View().DeleteRowByNumber(7));
    // Only a group goes: the document asks when a group loses its last member.
    EXPECT_FALSE(View().DeleteRowByNumber(2));
    EXPECT_EQ(Column(0), (Texts{"Alice", "bob", "team"}));
    EXPECT_TRUE(View().DeleteRowByNumber(9));
    EXPECT_EQ(Column(0), (Texts{"Alice", "bob"}));
    EXPECT_FALSE(View().DeleteRowByNumber(9));
}

TEST_F(ViewQueriesTest, AGroupFreedWithItsLastMemberTakesItsRowOnly) {
    // Member lines under a destination's number (a hand-edited book): Carol's number holds a
    // record of one member, bob.
    WriteDataFile(BookText({
        "// header",
        "[MAIL_ADDR]=1,2,bob,bob@example.com,",
        "[MAIL_ADDR]=1,9,Carol,carol@example.com,",
        "[MAIL_ADDR_GM]=4,9,bob,bob@example.com,",
        "[MAIL_ADDR]=3,9,team,",
    }));
    Start();
    ASSERT_EQ(Column(0), (Texts{"bob", "Carol", "team"}));
    EXPECT_TRUE(m_doc->RemoveMemberEverywhere("bob"));
    EXPECT_EQ(Column(0), (Texts{"bob", "Carol"}));
}

TEST_F(ViewQueriesTest, TheViewDeletesBothWorkingCopies) {
    WriteDataFile(MailBook());
    Start();
    const std::string mail = View().MailWorkPath();
    const std::string pc = View().PcWorkPath();
    ASSERT_TRUE(std::filesystem::exists(mail));
    ASSERT_TRUE(std::filesystem::exists(pc));
    EXPECT_EQ(mail.rfind(SharedFolder().toStdString(), 0), 0u) << mail;
    EXPECT_NE(mail, pc);

    m_frame.reset();
    m_view = nullptr;
    EXPECT_FALSE(std::filesystem::exists(mail));
    EXPECT_FALSE(std::filesystem::exists(pc));
    EXPECT_TRUE(std::filesystem::exists(DataFilePath())) << "the book itself stays";
}

TEST_F(ViewQueriesTest, AWorkingCopyAlreadyGoneIsNoObstacle) {
    Start();
    const std::string pc = View().PcWorkPath();
    ASSERT_TRUE(std::filesystem::remove(View().MailWorkPath()));
    m_frame.reset();
    m_view = nullptr;
    EXPECT_FALSE(std::filesystem::exists(pc));
}

TEST_F(ViewQueriesTest, WithoutWorkingCopiesTheOperatorIsToldAndNothingIsStored) {
    ASSERT_TRUE(QDir(SharedFolder() + QStringLiteral("/Halvorn")).removeRecursively());
    m_boxes.QueueAnswer(framework::IDOK);
    Start();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, m_frame->GetMessageText(1100));
    EXPECT_EQ(View().MailWorkPath(), "");
    EXPECT_EQ(View().PcWorkPath(), "");
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_FALSE(View().StoreList());
    m_frame.reset();  // and the copies never made are no obstacle to the end
    m_view = nullptr;
}

}  // namespace
}  // namespace viewtest
