#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "book/CAddrConfigDoc.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using book::GroupMember;
using framework::ID_DELETE_ENTRY;
using framework::ID_VIEW_PC_SIDE;

// Solo holds only Alice, Pair holds Alice and Bob, Team only Carol.
const std::vector<std::string> kMailBook = {
    "[MAIL_ADDR]=1,1,Alice,alice@example.com,",
    "[MAIL_ADDR]=1,2,Bob,bob@example.com,",
    "[MAIL_ADDR]=1,6,Carol,carol@example.com,",
    "",
    "[MAIL_ADDR]=3,3,Solo,",
    "[MAIL_ADDR_GM]=4,3,Alice,alice@example.com,",
    "",
    "[MAIL_ADDR]=3,4,Pair,",
    "[MAIL_ADDR_GM]=4,4,ALICE,alice@example.com,",
    "[MAIL_ADDR_GM]=4,4,Bob,bob@example.com,",
    "",
    "[MAIL_ADDR]=3,5,Team,",
    "[MAIL_ADDR_GM]=4,5,Carol,carol@example.com,",
};

const GroupMember kAlice{"Alice", "alice@example.com", "", ""};
const GroupMember kAliceUpper{"ALICE", "alice@example.com", "", ""};
const GroupMember kBob{"Bob", "bob@example.com", "", ""};
const GroupMember kCarol{"Carol", "carol@example.com", "", ""};

bool HasRecord(const CAddrConfigDoc& document, std::int32_t regNo) {
    for (const book::GroupRecord& record : document.GroupTable().Records()) {
        if (record.regNo == regNo) {
            return true;
        }
    }
    return false;
}

using DeleteSelectedTest = ViewTest;

TEST_F(DeleteSelectedTest, KeepsTheGroupsInStepWithEveryRowKind) {
    struct Case {
        const char* what;
        std::vector<std::string> selected;
        std::vector<std::string> rows;
        std::vector<GroupMember> solo, pair, team;
    };
    const Case cases[] = {
        // Alice leaves both groups; Solo, emptied, goes from the list and the table.
        {"destination",
         {"Alice"},
         {"Bob|002|bob@example.com|", "Carol|006|carol@example.com|", "Pair|004||", "Team|005||"},
         {},
         {kBob},
         {kCarol}},
        // A group goes alone: its members' rows stay.
        {"group",
         {"Pair"},
         {"Alice|001|alice@example.com|", "Bob|002|bob@example.com|",
          "Carol|006|carol@example.com|", "Solo|003||", "Team|005||"},
         {kAlice},
         {},
         {kCarol}},
        // Both chosen: the group the destination empties is not deleted twice.
        {"destination with the group it empties",
         {"Alice", "Solo", "Carol"},
         {"Bob|002|bob@example.com|", "Pair|004||"},
         {},
         {kBob},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
        List().SetSingleSelection(c.selected.size() == 1);
        for (const std::string& name : c.selected) {
            ASSERT_TRUE(List().SetItemState(FindRow(name), framework::LVIS_SELECTED,
                                            framework::LVIS_SELECTED));
        }
        QueueAnswer(framework::IDOK);
        RunCommand(ID_DELETE_ENTRY);
        ASSERT_EQ(ShownMessages(), std::vector<int>{1000});
        EXPECT_EQ(m_boxes.Shown()[0].flags, framework::MB_OKCANCEL);
        EXPECT_EQ(m_boxes.Shown()[0].caption, Frame().GetMessageText(215));
        m_boxes.ClearShown();

        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Members(3), c.solo);
        EXPECT_EQ(Members(4), c.pair);
        EXPECT_EQ(Members(5), c.team);
        EXPECT_EQ(HasRecord(Document(), 3), !c.solo.empty());
        EXPECT_EQ(HasRecord(Document(), 4), !c.pair.empty());
        EXPECT_EQ(Frame().RowCountText(), QString::number(c.rows.size()));
        EXPECT_EQ(View().IsDirty(), 1);
    }
}

TEST_F(DeleteSelectedTest, DeletedDestinationLeavesTheFileWithItsEmptiedGroup) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    Select(FindRow("Alice"));
    QueueAnswer(framework::IDOK);
    RunCommand(ID_DELETE_ENTRY);
    ASSERT_TRUE(View().OnFileApply());
    EXPECT_EQ(ReadDataFile(), Book({
                                  "[MAIL_ADDR]=1,2,Bob,bob@example.com,",
                                  "[MAIL_ADDR]=1,6,Carol,carol@example.com,",
                                  "",
                                  "[MAIL_ADDR]=3,4,Pair,",
                                  "[MAIL_ADDR_GM]=4,4,Bob,bob@example.com,",
                                  "",
                                  "[MAIL_ADDR]=3,5,Team,",
                                  "[MAIL_ADDR_GM]=4,5,Carol,carol@example.com,",
                              }));
}

TEST_F(DeleteSelectedTest, PcDestinationEmptyingAPcGroupTakesItsRow) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({
        "[PC_ADDR]=2,1,Scans,fileserver,3,",
        "[PC_ADDR]=2,2,Print,printhost,4,",
        "",
        "[PC_ADDR]=5,3,Night,1234,",
        "[PC_ADDR_GM]=6,3,Scans,fileserver,3",
    })));
    RunCommand(ID_VIEW_PC_SIDE);
    Select(FindRow("Scans"));
    QueueAnswer(framework::IDOK);
    RunCommand(ID_DELETE_ENTRY);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Print|002|printhost|004|"});
    EXPECT_FALSE(HasRecord(Document(), 3));
}

TEST_F(DeleteSelectedTest, CancelOrNoSelectionChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    const std::vector<std::string> before = Rows();
    Frame().SetRowCountText(QString());

    // Nothing selected: 1003, no question.
    QueueAnswer(framework::IDOK);
    RunCommand(ID_DELETE_ENTRY);
    // The question answered with Cancel.
    Select(FindRow("Alice"));
    QueueAnswer(framework::IDCANCEL);
    RunCommand(ID_DELETE_ENTRY);

    EXPECT_EQ(ShownMessages(), (std::vector<int>{1003, 1000}));
    EXPECT_EQ(m_boxes.Shown()[0].flags, framework::MB_OK);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Members(3), std::vector<GroupMember>{kAlice});
    EXPECT_EQ(Members(4), (std::vector<GroupMember>{kAliceUpper, kBob}));
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{FindRow("Alice")});
    EXPECT_EQ(View().IsDirty(), 0);
    // The count is shown again after a refused or cancelled delete as well.
    EXPECT_EQ(Frame().RowCountText(), QString::number(before.size()));
}

TEST_F(DeleteSelectedTest, TheDeleteKeyDeletesWithTheConfirmation) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    ASSERT_NO_FATAL_FAILURE(ActivateWindow());
    Select(FindRow("Carol"));
    QueueAnswer(framework::IDCANCEL);
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_NE(FindRow("Carol"), -1) << "cancelled";
    QueueAnswer(framework::IDOK);
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_EQ(ShownMessages(), (std::vector<int>{1000, 1000}));
    EXPECT_EQ(m_boxes.Shown()[1].flags, framework::MB_OKCANCEL);
    EXPECT_EQ(FindRow("Carol"), -1);
    EXPECT_EQ(View().IsDirty(), 1);
}

// A destination and a group under one number (a hand-edited book): the group's record is freed
// with its last member, and only the group's row may go with it.
TEST_F(DeleteSelectedTest, AnEmptiedRecordTakesOnlyAGroupsRow) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({
        "[MAIL_ADDR]=1,1,Alice,alice@example.com,",
        "[MAIL_ADDR]=1,6,Carol,carol@example.com,",
        "",
        "[MAIL_ADDR]=3,6,Team,",
        "[MAIL_ADDR_GM]=4,6,Alice,alice@example.com,",
    })));
    Select(FindRow("Alice"));
    QueueAnswer(framework::IDOK);
    RunCommand(ID_DELETE_ENTRY);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Carol|006|carol@example.com|"});
    EXPECT_FALSE(HasRecord(Document(), 6));
}

// The selection goes with the deleted row and moves to no other: a Delete or Copy that follows
// finds nothing chosen.
TEST_F(DeleteSelectedTest, TheSelectionDoesNotMoveToANeighbour) {
    for (const char* chosen : {"Bob", "Team", "Alice"}) {
        SCOPED_TRACE(chosen);
        ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
        Select(FindRow(chosen));
        QueueAnswer(framework::IDOK);
        RunCommand(ID_DELETE_ENTRY);
        EXPECT_TRUE(List().GetSelectedRows().empty()) << Rows().size() << " rows left";
        EXPECT_EQ(List().GetNextItem(-1, framework::LVNI_SELECTED), -1);

        const std::vector<std::string> rows = Rows();
        QueueAnswer(framework::IDOK);
        RunCommand(ID_DELETE_ENTRY);
        EXPECT_EQ(ShownMessages(), (std::vector<int>{1000, 1003}));
        EXPECT_EQ(Rows(), rows);
        m_boxes.ClearShown();
    }
}

}  // namespace
}  // namespace viewtest
