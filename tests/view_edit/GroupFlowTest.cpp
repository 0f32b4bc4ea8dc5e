// New, Edit and Delete of groups through the running editor's commands and the real group
// dialogs, down to the bytes of address.dat.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QPushButton>
#include <QTest>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "book/CAddrConfigDoc.h"
#include "editors/CPasswordDlg.h"
#include "editors/GroupEditor.h"
#include "editors/MemberPicker.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "framework/ModalDialog.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using book::GroupMember;
using framework::ID_EDIT_ENTRY;
using framework::ID_EDIT_NEW_GROUP;
using framework::ID_FILE_APPLY;
using framework::ID_VIEW_PC_SIDE;
using framework::ModalDialog;

constexpr int kName = editors::GroupEditor::kNameField;
constexpr int kNameJa = editors::GroupEditor::kNameJaField;
constexpr int kNumber = editors::GroupEditor::kNumberField;
constexpr int kComment = editors::GroupEditor::kCommentField;

const std::vector<std::string> kBook = {
    "[MAIL_ADDR]=1,1,Alice,alice@example.com,",
    "[MAIL_ADDR]=1,2,Bob,bob@example.com,",
    "[MAIL_ADDR]=1,4,Carol,carol@example.com,",
    "",
    "[MAIL_ADDR]=3,5,Team,Weekly",
    "[MAIL_ADDR_GM]=4,5,Carol,carol@example.com,",
    "[PC_ADDR]=2,1,Scans,fileserver,7,",
    "[PC_ADDR]=2,2,Print,printhost,12,",
};

void ClickButton(const ModalDialog& dialog, int id) {
    dynamic_cast<QPushButton*>(dialog.GetDlgItem(id))->click();
}

void SelectNames(const ModalDialog& dialog, int id, const std::vector<std::string>& names) {
    auto& list = *dynamic_cast<framework::ListControl*>(dialog.GetDlgItem(id));
    list.SetItemState(-1, 0, framework::LVIS_SELECTED);
    for (const std::string& name : names) {
        // Row -1 would select every row: a name that is not listed fails instead.
        const int row = list.FindItemString(name);
        EXPECT_GE(row, 0) << name << " is not listed";
        if (row >= 0) {
            list.SetItemState(row, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
        }
    }
}

std::vector<std::string> ColumnZero(const ModalDialog& dialog, int id) {
    const auto& list = *dynamic_cast<framework::ListControl*>(dialog.GetDlgItem(id));
    std::vector<std::string> names;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        names.push_back(list.GetItemText(row, 0));
    }
    return names;
}

class GroupFlowTest : public ViewTest {
protected:
    // The next group editor: `act` runs with it open (typing, Add, password), then OK.
    void QueueGroupEditor(const Fields& typed, const std::function<void(ModalDialog&)>& act,
                          EditorRun* run = nullptr) {
        m_dialogs.QueueStep([typed, act, run](ModalDialog& dialog) {
            if (run != nullptr) {
                run->title = dialog.windowTitle();
                for (const int id : {kName, kNameJa, kNumber, kComment}) {
                    run->opened[id] = dialog.GetDlgItemText(id);
                }
            }
            for (const auto& [id, text] : typed) {
                dialog.SetDlgItemText(id, std::string_view(text));
            }
            act(dialog);
            framework::PressOk(dialog);
            if (run != nullptr) {
                run->closed = !dialog.IsOpen();
            }
        });
    }

    // The picker the Add button opens next: the named candidates moved across, then OK.
    void QueuePicker(const std::vector<std::string>& chosen) {
        m_dialogs.QueueStep([chosen](ModalDialog& picker) {
            SelectNames(picker, editors::MemberPicker::kCandidateList, chosen);
            ClickButton(picker, editors::MemberPicker::kAddButton);
            framework::PressOk(picker);
        });
    }

    // The password dialog the editor's button opens next.
    void QueuePassword(const std::string& password) {
        m_dialogs.QueueStep([password](ModalDialog& dialog) {
            dialog.SetDlgItemText(CPasswordDlg::kNewField, std::string_view(password));
            dialog.SetDlgItemText(CPasswordDlg::kConfirmField, std::string_view(password));
            framework::PressOk(dialog);
        });
    }

    static void PressAdd(ModalDialog& dialog) {
        ClickButton(dialog, editors::GroupEditor::kAddButton);
    }
};

TEST_F(GroupFlowTest, NewGroupIsIssuedByTheMenuTheToolbarAndShiftInsertOnBothSides) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    framework::CommandSet& commands = Frame().Commands();
    EXPECT_TRUE(commands.HasHandler(ID_EDIT_NEW_GROUP));
    for (const bool pc : {false, true}) {
        SCOPED_TRACE(pc ? "PC side" : "mail side");
        if (pc) {
            RunCommand(ID_VIEW_PC_SIDE);
        }
        const QString title = Frame().GetMessageText(pc ? 207 : 205);
        const std::function<void()> issuers[] = {
            [&] { commands.MenuAction(ID_EDIT_NEW_GROUP)->trigger(); },
            [&] { commands.ButtonAction(ID_EDIT_NEW_GROUP)->trigger(); },
            [&] {
                ActivateWindow();
                QTest::keyClick(&Frame(), Qt::Key_Insert, Qt::ShiftModifier);
            },
        };
        for (const auto& issue : issuers) {
            EditorRun run;
            QueueEditor({}, false, &run);
            issue();
            EXPECT_EQ(run.title, title);
            // The lowest free number: 3 beside 1, 2, 4 and 5, and beside 1 and 2.
            EXPECT_EQ(run.opened[kNumber], "003");
            EXPECT_EQ(run.opened[kName], "");
        }
    }
    EXPECT_EQ(m_dialogs.Shown().size(), 6u);
    EXPECT_EQ(View().IsDirty(), 0);
}

TEST_F(GroupFlowTest, NewMailGroupTakesItsMembersInNameOrder) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    QueueGroupEditor({{kName, "Pair"}, {kComment, "Two"}}, PressAdd);
    QueuePicker({"Bob", "Alice"});
    RunCommand(ID_EDIT_NEW_GROUP);

    const int row = FindRow("Pair");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Rows()[static_cast<std::size_t>(row)], "Pair|003||Two");
    EXPECT_EQ(List().GetIconIndex(row), ImgMailGroup);
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{row});
    EXPECT_EQ(Members(3), (std::vector<GroupMember>{{"Alice", "alice@example.com", "", ""},
                                                    {"Bob", "bob@example.com", "", ""}}));
    EXPECT_EQ(View().IsDirty(), 1);
}

// With every group record taken (here by member lines whose groups have no row), a new group is
// refused with 1001: no row is added, and the count shows the rows there are.
TEST_F(GroupFlowTest, NewGroupWithoutRoomInTheBookAddsNoRow) {
    // Team's record and 99 others fill the table. (Member lines of groups the book does not list
    // would do it too, but the load reports those as lost.)
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    for (int number = 101; number < 200; ++number) {
        ASSERT_TRUE(Document().AddGroupMember(number, book::MailGroupMember, "",
                                              {"Alice", "alice@example.com", "", ""}));
    }
    const std::vector<std::string> before = Rows();
    QueueGroupEditor({{kName, "Pair"}}, PressAdd);
    QueuePicker({"Bob"});
    QueueAnswer(framework::IDOK);
    RunCommand(ID_EDIT_NEW_GROUP);

    EXPECT_EQ(ShownMessages(), std::vector<int>{1001});
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Frame().RowCountText(), QString::number(static_cast<int>(before.size())));
    EXPECT_EQ(View().IsDirty(), 0);
}

// A group listed without a record, the table full of others' (as a book with more groups than the
// table holds leaves it): its edit cannot store members either, and says so.
TEST_F(GroupFlowTest, EditedGroupWithoutRoomInTheBookStaysAsItWas) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({
        "[MAIL_ADDR]=1,1,Alice,alice@example.com,",
        "[MAIL_ADDR]=1,2,Bob,bob@example.com,",
        "[MAIL_ADDR]=3,5,Team,Weekly",
    })));
    ASSERT_TRUE(Document().DeleteGroup(5));
    for (int number = 101; number <= 100 + book::kMaxGroups; ++number) {
        ASSERT_TRUE(Document().AddGroupMember(number, book::MailGroupMember, "",
                                              {"Alice", "alice@example.com", "", ""}));
    }
    const std::vector<std::string> before = Rows();
    for (const char* number : {"5", "9"}) {
        SCOPED_TRACE(std::string("number typed: ") + number);
        Select(FindRow("Team"));
        QueueGroupEditor({{kNumber, number}, {kComment, "Monthly"}}, PressAdd);
        QueuePicker({"Bob"});
        QueueAnswer(framework::IDOK);
        RunCommand(ID_EDIT_ENTRY);

        EXPECT_EQ(ShownMessages(), std::vector<int>{1001});
        m_boxes.ClearShown();
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(Members(5), std::vector<GroupMember>{});
        EXPECT_EQ(Members(9), std::vector<GroupMember>{});
        EXPECT_EQ(View().IsDirty(), 0);
    }
}

TEST_F(GroupFlowTest, EditedGroupIsRebuiltUnderItsNewNumberWithItsMembers) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    const int row = FindRow("Team");
    const QRect cell = List().visualRect(List().model()->index(row, 0));
    EditorRun run;
    std::vector<std::string> shownMembers;
    QueueGroupEditor(
        {{kNumber, "9"}},
        [&](ModalDialog& dialog) {
            shownMembers = ColumnZero(dialog, CMailGroupDlg::kMemberList);
            PressAdd(dialog);
        },
        &run);
    QueuePicker({"Alice"});
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(run.title, Frame().GetMessageText(206));
    EXPECT_EQ(run.opened[kName], "Team");
    EXPECT_EQ(run.opened[kNumber], "005");
    EXPECT_EQ(run.opened[kComment], "Weekly");
    EXPECT_EQ(shownMembers, std::vector<std::string>{"Carol"});

    EXPECT_EQ(Rows()[static_cast<std::size_t>(FindRow("Team"))], "Team|009||Weekly");
    EXPECT_EQ(Members(5), std::vector<GroupMember>{});
    EXPECT_EQ(Members(9), (std::vector<GroupMember>{{"Alice", "alice@example.com", "", ""},
                                                    {"Carol", "carol@example.com", "", ""}}));
    EXPECT_EQ(View().IsDirty(), 1);

    // Cancel, and an unchanged OK, leave the group and Apply as they were.
    View().SetDirty(false);
    Select(FindRow("Team"));
    QueueEditor({}, false);
    RunCommand(ID_EDIT_ENTRY);
    QueueEditor({}, true);
    RunCommand(ID_EDIT_ENTRY);
    EXPECT_EQ(Members(9).size(), 2u);
    EXPECT_EQ(View().IsDirty(), 0);
}

TEST_F(GroupFlowTest, JapaneseEditionListsMembersBySecondNameAndStoresBothNames) {
    ASSERT_NO_FATAL_FAILURE(Start(BookJa({
                                      "[MAIL_ADDR]=1,1,Alice,alice@example.com,,Arisu",
                                      "[MAIL_ADDR]=1,2,Bob,bob@example.com,,Bobu",
                                      "",
                                      "[MAIL_ADDR]=3,3,Team,,Chiimu",
                                      "[MAIL_ADDR_GM]=4,3,Alice,alice@example.com,,Arisu",
                                  }),
                                  QStringLiteral("Japanese")));
    Select(FindRow("Chiimu <Team>"));
    EditorRun run;
    std::vector<std::string> shownMembers;
    std::vector<std::string> candidates;
    QueueGroupEditor(
        {},
        [&](ModalDialog& dialog) {
            shownMembers = ColumnZero(dialog, CMailGroupDlg::kMemberList);
            PressAdd(dialog);
        },
        &run);
    m_dialogs.QueueStep([&](ModalDialog& picker) {
        candidates = ColumnZero(picker, editors::MemberPicker::kCandidateList);
        SelectNames(picker, editors::MemberPicker::kCandidateList, {"Bobu"});
        ClickButton(picker, editors::MemberPicker::kAddButton);
        framework::PressOk(picker);
    });
    RunCommand(ID_EDIT_ENTRY);
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(run.opened[kName], "Team");
    EXPECT_EQ(run.opened[kNameJa], "Chiimu");
    EXPECT_EQ(shownMembers, std::vector<std::string>{"Arisu"});
    EXPECT_EQ(candidates, std::vector<std::string>{"Bobu"});
    EXPECT_EQ(Rows()[static_cast<std::size_t>(FindRow("Chiimu <Team>"))], "Chiimu <Team>|003||");
    EXPECT_EQ(Members(3), (std::vector<GroupMember>{{"Alice", "alice@example.com", "", "Arisu"},
                                                    {"Bob", "bob@example.com", "", "Bobu"}}));
}

// A book of two destinations that share a second name, and one that has none (as a CSV import
// makes them): the members stay keyed by their own first names, and the one without a second
// name is offered under its first.
TEST_F(GroupFlowTest, JapaneseMembersStayWhoTheyAreWhateverTheirSecondNames) {
    ASSERT_NO_FATAL_FAILURE(Start(BookJa({
                                      "[MAIL_ADDR]=1,1,Alice,alice@example.com,,Same",
                                      "[MAIL_ADDR]=1,2,Bob,bob@example.com,,Same",
                                      "[MAIL_ADDR]=1,4,Carol,carol@example.com,,",
                                      "",
                                      "[MAIL_ADDR]=3,3,Team,,Chiimu",
                                      "[MAIL_ADDR_GM]=4,3,Bob,bob@example.com,,Same",
                                  }),
                                  QStringLiteral("Japanese")));
    const GroupMember bob{"Bob", "bob@example.com", "", "Same"};
    Select(FindRow("Chiimu <Team>"));
    QueueGroupEditor({{kComment, "Weekly"}}, [](ModalDialog&) {});
    RunCommand(ID_EDIT_ENTRY);
    EXPECT_EQ(Rows()[static_cast<std::size_t>(FindRow("Chiimu <Team>"))],
              "Chiimu <Team>|003||Weekly");
    EXPECT_EQ(Members(3), std::vector<GroupMember>{bob}) << "a comment changes no member";

    std::vector<std::string> candidates;
    Select(FindRow("Chiimu <Team>"));
    QueueGroupEditor({}, PressAdd);
    m_dialogs.QueueStep([&](ModalDialog& picker) {
        candidates = ColumnZero(picker, editors::MemberPicker::kCandidateList);
        SelectNames(picker, editors::MemberPicker::kCandidateList, {"Carol"});
        ClickButton(picker, editors::MemberPicker::kAddButton);
        framework::PressOk(picker);
    });
    RunCommand(ID_EDIT_ENTRY);
    // Alice is offered (Bob, who shows the same second name, is the member); Carol by her first
    // name.
    EXPECT_EQ(candidates, (std::vector<std::string>{"Carol", "Same"}));
    EXPECT_EQ(Members(3), (std::vector<GroupMember>{{"Carol", "carol@example.com", "", ""}, bob}));

    // Deleting the destination that shares Bob's second name leaves Bob in the group.
    Select(FindRow("Same <Alice>"));
    QueueAnswer(framework::IDOK);
    RunCommand(framework::ID_DELETE_ENTRY);
    EXPECT_EQ(Members(3), (std::vector<GroupMember>{{"Carol", "carol@example.com", "", ""}, bob}));
}

TEST_F(GroupFlowTest, GroupsMadeInTheEditorReachTheFileByteForByte) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    QueueGroupEditor({{kName, "Pair"}, {kComment, "Two"}}, PressAdd);
    QueuePicker({"Carol", "Alice"});
    RunCommand(ID_EDIT_NEW_GROUP);

    RunCommand(ID_VIEW_PC_SIDE);
    QueueGroupEditor({{kName, "Shares"}, {kNumber, "8"}}, [](ModalDialog& dialog) {
        ClickButton(dialog, CPcGroupDlg::kPasswordButton);
        PressAdd(dialog);
    });
    QueuePassword("0042");
    QueuePicker({"Scans", "Print"});
    RunCommand(ID_EDIT_NEW_GROUP);
    EXPECT_EQ(Rows()[static_cast<std::size_t>(FindRow("Shares"))], "Shares|008|||");
    std::string password;
    ASSERT_TRUE(Document().GetGroupPassword(8, password));
    EXPECT_EQ(password, "0042");

    RunCommand(ID_FILE_APPLY);
    EXPECT_EQ(ReadDataFile(), Book({
                                  "[MAIL_ADDR]=1,1,Alice,alice@example.com,",
                                  "[MAIL_ADDR]=1,2,Bob,bob@example.com,",
                                  "[MAIL_ADDR]=1,4,Carol,carol@example.com,",
                                  "",
                                  "[MAIL_ADDR]=3,3,Pair,Two",
                                  "[MAIL_ADDR_GM]=4,3,Alice,alice@example.com,",
                                  "[MAIL_ADDR_GM]=4,3,Carol,carol@example.com,",
                                  "",
                                  "[MAIL_ADDR]=3,5,Team,Weekly",
                                  "[MAIL_ADDR_GM]=4,5,Carol,carol@example.com,",
                                  "[PC_ADDR]=2,2,Print,printhost,12,",
                                  "[PC_ADDR]=2,1,Scans,fileserver,7,",
                                  "",
                                  "[PC_ADDR]=5,8,Shares,0042,",
                                  "[PC_ADDR_GM]=6,8,Print,printhost,012",
                                  "[PC_ADDR_GM]=6,8,Scans,fileserver,007",
                              }));
    EXPECT_EQ(View().IsDirty(), 0);
}

TEST_F(GroupFlowTest, DeletedGroupLeavesItsMembersRows) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    Select(FindRow("Team"));
    QueueAnswer(framework::IDOK);
    RunCommand(framework::ID_DELETE_ENTRY);
    EXPECT_EQ(FindRow("Team"), -1);
    EXPECT_GE(FindRow("Carol"), 0);
    EXPECT_EQ(Document().GetGroupMemberCount(5), 0);
}

}  // namespace
}  // namespace viewtest
