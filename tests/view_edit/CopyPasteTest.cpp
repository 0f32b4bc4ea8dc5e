// Copy and Paste of rows, through the window's commands and the real editors.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "book/CAddrConfigDoc.h"
#include "editors/CMailAddressDlg.h"
#include "editors/CPcAddressDlg.h"
#include "editors/GroupEditor.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using framework::ID_EDIT_COPY;
using framework::ID_EDIT_PASTE;
using framework::ID_VIEW_MAIL_SIDE;
using framework::ID_VIEW_PC_SIDE;
using Texts = std::vector<std::string>;

class CopyPasteTest : public ViewTest {
protected:
    void CopyRow(const std::string& name) {
        const int row = FindRow(name);
        ASSERT_GE(row, 0) << name;
        Select(row);
        RunCommand(ID_EDIT_COPY);
    }

    // The next group editor: records the names of the members it opened with, then OK or Cancel.
    void QueueGroupEditor(int memberList, bool pressOk, std::vector<std::string>* members,
                          EditorRun* run) {
        m_dialogs.QueueStep([=](framework::ModalDialog& dialog) {
            run->title = dialog.windowTitle();
            run->opened[editors::GroupEditor::kNameField] =
                dialog.GetDlgItemText(editors::GroupEditor::kNameField);
            run->opened[editors::GroupEditor::kNumberField] =
                dialog.GetDlgItemText(editors::GroupEditor::kNumberField);
            const auto& list =
                *dynamic_cast<framework::ListControl*>(dialog.GetDlgItem(memberList));
            for (int row = 0; row < list.GetItemCount(); ++row) {
                members->push_back(list.GetItemText(row, 0));
            }
            if (pressOk) {
                framework::PressOk(dialog);
            } else {
                framework::PressCancel(dialog);
            }
            run->closed = !dialog.IsOpen();
        });
    }
};

TEST_F(CopyPasteTest, PastingTwiceGivesTheNextSuffixAndTheLowestFreeNumber) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({
        "[MAIL_ADDR]=1,1,Office,office@example.com,Front desk",
        "[MAIL_ADDR]=1,3,Carol,carol@example.com,",
    })));
    ASSERT_NO_FATAL_FAILURE(CopyRow("Office"));
    const Texts before = Rows();
    EXPECT_EQ(View().IsDirty(), 0) << "copy changes nothing";

    EditorRun first;
    QueueEditor({}, true, &first);
    RunCommand(ID_EDIT_PASTE);
    ASSERT_TRUE(first.closed);
    EXPECT_EQ(first.title, Frame().GetMessageText(201)) << "opened as new";
    EXPECT_EQ(first.opened[CMailAddressDlg::kNameField], "Office(1)");
    EXPECT_EQ(first.opened[CMailAddressDlg::kNumberField], "002");
    EXPECT_EQ(first.opened[CMailAddressDlg::kMailField], "office@example.com");
    EXPECT_EQ(first.opened[CMailAddressDlg::kCommentField], "Front desk");

    EditorRun second;
    QueueEditor({}, true, &second);
    RunCommand(ID_EDIT_PASTE);
    EXPECT_EQ(second.opened[CMailAddressDlg::kNameField], "Office(2)");
    EXPECT_EQ(second.opened[CMailAddressDlg::kNumberField], "004");

    EXPECT_EQ(Rows(),
              (Texts{"Carol|003|carol@example.com|", "Office|001|office@example.com|Front desk",
                     "Office(1)|002|office@example.com|Front desk",
                     "Office(2)|004|office@example.com|Front desk"}));
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{3});
    EXPECT_EQ(View().IsDirty(), 1);
    EXPECT_NE(before, Rows());
}

TEST_F(CopyPasteTest, CancelNothingCopiedAndTheOtherSideChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({
        "[MAIL_ADDR]=1,1,Office,office@example.com,",
        "[PC_ADDR]=2,1,Scans,fileserver,7,",
    })));
    const Texts mailRows = Rows();

    // Nothing copied yet, and a copy without a selection keeps it so.
    RunCommand(ID_EDIT_COPY);
    RunCommand(ID_EDIT_PASTE);
    EXPECT_TRUE(m_dialogs.Shown().empty());

    ASSERT_NO_FATAL_FAILURE(CopyRow("Office"));
    QueueEditor({}, false);
    RunCommand(ID_EDIT_PASTE);
    EXPECT_EQ(m_dialogs.Shown().size(), 1u);
    EXPECT_EQ(Rows(), mailRows);
    EXPECT_EQ(View().IsDirty(), 0);

    RunCommand(ID_VIEW_PC_SIDE);
    const Texts pcRows = Rows();
    RunCommand(ID_EDIT_PASTE);
    EXPECT_EQ(m_dialogs.Shown().size(), 1u) << "a mail copy never pastes on the PC side";
    EXPECT_EQ(Rows(), pcRows);
    EXPECT_EQ(View().IsDirty(), 0);
}

TEST_F(CopyPasteTest, PcDestinationKeepsItsFolderAndAFullSideShowsNotice1001) {
    std::vector<std::string> lines = {"[PC_ADDR]=2,1,Scans,fileserver,7,Upstairs"};
    ASSERT_NO_FATAL_FAILURE(Start(Book(lines)));
    RunCommand(ID_VIEW_PC_SIDE);
    ASSERT_NO_FATAL_FAILURE(CopyRow("Scans"));

    EditorRun run;
    QueueEditor({{CPcAddressDlg::kFolderField, "12"}}, true, &run);
    RunCommand(ID_EDIT_PASTE);
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(run.opened[CPcAddressDlg::kNameField], "Scans(1)");
    EXPECT_EQ(run.opened[CPcAddressDlg::kNumberField], "002");
    EXPECT_EQ(run.opened[CPcAddressDlg::kPcAddressField], "fileserver");
    EXPECT_EQ(run.opened[CPcAddressDlg::kFolderField], "007");
    EXPECT_EQ(run.opened[CPcAddressDlg::kCommentField], "Upstairs");
    EXPECT_EQ(Rows()[1], "Scans(1)|002|fileserver|012|Upstairs");

    // With every number taken, Paste tells so and opens no editor.
    for (int number = 2; number <= 100; ++number) {
        lines.push_back("[PC_ADDR]=2," + std::to_string(number) + ",P" + std::to_string(number) +
                        ",host,1,");
    }
    ASSERT_NO_FATAL_FAILURE(Start(Book(lines)));
    RunCommand(ID_VIEW_PC_SIDE);
    ASSERT_EQ(View().GetRowCount(), 100);
    ASSERT_NO_FATAL_FAILURE(CopyRow("Scans"));
    const std::size_t editorsBefore = m_dialogs.Shown().size();
    QueueAnswer(framework::IDOK);
    RunCommand(ID_EDIT_PASTE);
    EXPECT_EQ(m_dialogs.Shown().size(), editorsBefore) << "no editor when the side is full";
    EXPECT_EQ(ShownMessages(), std::vector<int>{1001});
}

TEST_F(CopyPasteTest, JapaneseEditionMakesBothNamesUniqueAgainstThePairs) {
    ASSERT_NO_FATAL_FAILURE(Start(BookJa({
                                      "[MAIL_ADDR]=1,1,Office,office@example.com,,\x82\xA0",
                                  }),
                                  QStringLiteral("Japanese")));
    ASSERT_NO_FATAL_FAILURE(CopyRow("\x82\xA0 <Office>"));
    EditorRun run;
    QueueEditor({}, true, &run);
    RunCommand(ID_EDIT_PASTE);
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(run.opened[CMailAddressDlg::kNameField], "Office(1)");
    EXPECT_EQ(run.opened[CMailAddressDlg::kNameJaField], "\x82\xA0(1)");
    EXPECT_EQ(Rows()[1], "\x82\xA0(1) <Office(1)>|002|office@example.com|");

    // Applied, the pasted row keeps its two names.
    RunCommand(framework::ID_FILE_APPLY);
    EXPECT_EQ(ReadDataFile(), BookJa({
                                  "[MAIL_ADDR]=1,1,Office,office@example.com,,\x82\xA0",
                                  "[MAIL_ADDR]=1,2,Office(1),office@example.com,,\x82\xA0(1)",
                              }));
}

TEST_F(CopyPasteTest, MailGroupPastesWithTheMembersItHasNowAndNoneOnceDeleted) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({
        "[MAIL_ADDR]=1,1,Alice,alice@example.com,",
        "[MAIL_ADDR]=1,2,Carol,carol@example.com,",
        "",
        "[MAIL_ADDR]=3,5,Team,Weekly",
        "[MAIL_ADDR_GM]=4,5,Alice,alice@example.com,",
        "[MAIL_ADDR_GM]=4,5,Carol,carol@example.com,",
    })));
    ASSERT_NO_FATAL_FAILURE(CopyRow("Team"));
    // Carol leaves every group after the copy: the paste offers the group as it is now.
    Select(FindRow("Carol"));
    QueueAnswer(framework::IDOK);
    RunCommand(framework::ID_DELETE_ENTRY);

    EditorRun run;
    std::vector<std::string> offered;
    QueueGroupEditor(CMailGroupDlg::kMemberList, true, &offered, &run);
    RunCommand(ID_EDIT_PASTE);
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(run.title, Frame().GetMessageText(205)) << "opened as a new group";
    EXPECT_EQ(run.opened[editors::GroupEditor::kNameField], "Team(1)");
    EXPECT_EQ(run.opened[editors::GroupEditor::kNumberField], "002");
    EXPECT_EQ(offered, Texts{"Alice"});
    EXPECT_EQ(Rows(),
              (Texts{"Alice|001|alice@example.com|", "Team|005||Weekly", "Team(1)|002||Weekly"}));
    EXPECT_EQ(List().GetIconIndex(2), ImgMailGroup);
    ASSERT_EQ(Members(2).size(), 1u);
    EXPECT_EQ(Members(2)[0].name, "Alice");

    // The copied group deleted, its number holds no members any more.
    Select(FindRow("Team"));
    QueueAnswer(framework::IDOK);
    RunCommand(framework::ID_DELETE_ENTRY);
    EditorRun again;
    std::vector<std::string> none;
    QueueGroupEditor(CMailGroupDlg::kMemberList, false, &none, &again);
    RunCommand(ID_EDIT_PASTE);
    EXPECT_TRUE(again.closed);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(again.opened[editors::GroupEditor::kNameField], "Team(2)");

    RunCommand(framework::ID_FILE_APPLY);
    EXPECT_EQ(ReadDataFile(), Book({
                                  "[MAIL_ADDR]=1,1,Alice,alice@example.com,",
                                  "",
                                  "[MAIL_ADDR]=3,2,Team(1),Weekly",
                                  "[MAIL_ADDR_GM]=4,2,Alice,alice@example.com,",
                              }));
}

// A rename can give a group a member whose name it holds already in other letter case (the other
// one has no destination in the list). The group keeps each name once, pasted as when edited.
TEST_F(CopyPasteTest, PastedGroupHoldsANameOnceAsAnEditedOneDoes) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({
        "[MAIL_ADDR]=1,1,Bob,bob@example.com,",
        "",
        "[MAIL_ADDR]=3,5,Team,Weekly",
        "[MAIL_ADDR_GM]=4,5,Alice,alice@example.com,",
        "[MAIL_ADDR_GM]=4,5,Bob,bob@example.com,",
    })));
    Select(FindRow("Bob"));
    QueueEditor({{CMailAddressDlg::kNameField, "alice"}}, true);
    RunCommand(framework::ID_EDIT_ENTRY);
    ASSERT_EQ(Members(5).size(), 2u);

    ASSERT_NO_FATAL_FAILURE(CopyRow("Team"));
    EditorRun pasted;
    std::vector<std::string> offered;
    QueueGroupEditor(CMailGroupDlg::kMemberList, true, &offered, &pasted);
    RunCommand(ID_EDIT_PASTE);
    ASSERT_TRUE(pasted.closed);
    EXPECT_EQ(offered.size(), 2u);
    ASSERT_EQ(Members(2).size(), 1u);
    EXPECT_EQ(Members(2)[0].name, "Alice");

    Select(FindRow("Team"));
    EditorRun edited;
    std::vector<std::string> opened;
    QueueGroupEditor(CMailGroupDlg::kMemberList, true, &opened, &edited);
    RunCommand(framework::ID_EDIT_ENTRY);
    ASSERT_TRUE(edited.closed);
    ASSERT_EQ(Members(5).size(), 1u);
    EXPECT_EQ(Members(5)[0].name, "Alice");
}

TEST_F(CopyPasteTest, PcGroupPastesWithItsFoldersAndWithoutThePassword) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({
        "[PC_ADDR]=2,1,Scans,fileserver,7,",
        "",
        "[PC_ADDR]=5,3,Night,1234,Nightly",
        "[PC_ADDR_GM]=6,3,Scans,fileserver,7",
    })));
    RunCommand(ID_VIEW_PC_SIDE);
    ASSERT_NO_FATAL_FAILURE(CopyRow("Night"));
    EditorRun run;
    std::vector<std::string> offered;
    QueueGroupEditor(CPcGroupDlg::kMemberList, true, &offered, &run);
    RunCommand(ID_EDIT_PASTE);
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(offered, Texts{"Scans"});
    EXPECT_EQ(Rows()[1], "Night(1)|002|||Nightly");
    std::string password = "unset";
    Document().GetGroupPassword(2, password);
    EXPECT_EQ(password, "");

    // Rows in list order; the group editor writes its members' folders as three digits.
    RunCommand(framework::ID_FILE_APPLY);
    EXPECT_EQ(ReadDataFile(), Book({
                                  "",
                                  "[PC_ADDR]=5,3,Night,1234,Nightly",
                                  "[PC_ADDR_GM]=6,3,Scans,fileserver,7",
                                  "",
                                  "[PC_ADDR]=5,2,Night(1),,Nightly",
                                  "[PC_ADDR_GM]=6,2,Scans,fileserver,007",
                                  "[PC_ADDR]=2,1,Scans,fileserver,7,",
                              }));
}

}  // namespace
}  // namespace viewtest
