#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "book/CAddrConfigDoc.h"
#include "editors/CMailAddressDlg.h"
#include "editors/CPcAddressDlg.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "ui/SideModel.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using book::GroupMember;
using framework::ID_DELETE_ENTRY;
using framework::ID_EDIT_ENTRY;
using framework::ID_FILE_APPLY;
using framework::ID_VIEW_PC_SIDE;

constexpr int kMailName = CMailAddressDlg::kNameField;
constexpr int kMailNameJa = CMailAddressDlg::kNameJaField;
constexpr int kMailNumber = CMailAddressDlg::kNumberField;
constexpr int kMailAddress = CMailAddressDlg::kMailField;
constexpr int kMailComment = CMailAddressDlg::kCommentField;

// Alice is in two groups (once in another letter case), Bob in two; Others lacks Alice.
const std::vector<std::string> kMailBook = {
    "[MAIL_ADDR]=1,1,Alice,alice@example.com,Front desk",
    "[MAIL_ADDR]=1,2,Bob,bob@example.com,",
    "",
    "[MAIL_ADDR]=3,3,Sales,Weekly",
    "[MAIL_ADDR_GM]=4,3,Bob,bob@example.com,",
    "[MAIL_ADDR_GM]=4,3,alice,alice@example.com,",
    "",
    "[MAIL_ADDR]=3,4,Desk,",
    "[MAIL_ADDR_GM]=4,4,Alice,alice@example.com,",
    "",
    "[MAIL_ADDR]=3,5,Others,",
    "[MAIL_ADDR_GM]=4,5,Bob,bob@example.com,",
};

const GroupMember kBob{"Bob", "bob@example.com", "", ""};

bool ApplyEnabled(CMainFrame& frame) {
    return (frame.Commands().GetMenuState(ID_FILE_APPLY) & framework::MF_GRAYED) == 0;
}

using EditSelectedTest = ViewTest;

TEST_F(EditSelectedTest, RenamedDestinationIsRenamedInEveryGroupHoldingIt) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    Select(FindRow("Alice"));

    EditorRun run;
    QueueEditor({{kMailName, "Zoe"}, {kMailAddress, "zoe@example.com"}}, true, &run);
    RunCommand(ID_EDIT_ENTRY);
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(run.title, Frame().GetMessageText(202));
    EXPECT_EQ(run.opened[kMailName], "Alice");
    EXPECT_EQ(run.opened[kMailNumber], "001");
    EXPECT_EQ(run.opened[kMailAddress], "alice@example.com");
    EXPECT_EQ(run.opened[kMailComment], "Front desk");

    const std::vector<std::string> rows = {"Bob|002|bob@example.com|", "Desk|004||", "Others|005||",
                                           "Sales|003||Weekly",
                                           "Zoe|001|zoe@example.com|Front desk"};
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{4});
    const GroupMember zoe{"Zoe", "zoe@example.com", "", ""};
    // The member keeps its slot; groups without it stay as they were.
    EXPECT_EQ(Members(3), (std::vector<GroupMember>{kBob, zoe}));
    EXPECT_EQ(Members(4), std::vector<GroupMember>{zoe});
    EXPECT_EQ(Members(5), std::vector<GroupMember>{kBob});
    EXPECT_EQ(View().IsDirty(), 1);
    EXPECT_TRUE(ApplyEnabled(Frame()));
}

TEST_F(EditSelectedTest, UnchangedEditLeavesApplyAsItWas) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    Select(FindRow("Bob"));
    const std::vector<std::string> before = Rows();

    EditorRun run;
    QueueEditor({}, true, &run);
    RunCommand(ID_EDIT_ENTRY);
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Members(3)[0], kBob);
    EXPECT_EQ(View().IsDirty(), 0);
    EXPECT_FALSE(ApplyEnabled(Frame()));

    // Cancel changes nothing either, whatever was typed.
    QueueEditor({{kMailName, "Robert"}}, false);
    RunCommand(ID_EDIT_ENTRY);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Members(5), std::vector<GroupMember>{kBob});
    EXPECT_EQ(View().IsDirty(), 0);
}

TEST_F(EditSelectedTest, NumberTypedShortIsStoredAsThreeDigits) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    Select(FindRow("Bob"));
    QueueEditor({{kMailNumber, "9"}}, true);
    RunCommand(ID_EDIT_ENTRY);
    EXPECT_EQ(Rows()[static_cast<std::size_t>(FindRow("Bob"))], "Bob|009|bob@example.com|");
    // Membership follows names: a new number leaves the members alone.
    EXPECT_EQ(Members(3)[0], kBob);
    // The mail editor's change mark leaves the number out; the book is changed all the same.
    EXPECT_EQ(View().IsDirty(), 1);
    EXPECT_TRUE(ApplyEnabled(Frame()));
}

TEST_F(EditSelectedTest, PcDestinationEditReachesGroupsAndTheFileWithoutComma) {
    struct Case {
        const char* folder;
        const char* stored;
    };
    const Case cases[] = {{"7", "007"}, {"5,1", "005"}, {"12x", "012"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_NO_FATAL_FAILURE(Start(Book({
            "[PC_ADDR]=2,1,Scans,fileserver,3,Second floor",
            "[PC_ADDR]=2,2,Print,printhost,4,",
            "",
            "[PC_ADDR]=5,3,Night,1234,Nightly",
            "[PC_ADDR_GM]=6,3,Print,printhost,4",
            "[PC_ADDR_GM]=6,3,Scans,fileserver,3",
        })));
        RunCommand(ID_VIEW_PC_SIDE);
        Select(FindRow("Scans"));

        EditorRun run;
        QueueEditor({{CPcAddressDlg::kNameField, "Archive"},
                     {CPcAddressDlg::kNumberField, "12"},
                     {CPcAddressDlg::kFolderField, c.folder}},
                    true, &run);
        RunCommand(ID_EDIT_ENTRY);
        ASSERT_TRUE(run.closed);
        EXPECT_EQ(run.title, Frame().GetMessageText(204));
        EXPECT_EQ(run.opened[CPcAddressDlg::kNameField], "Scans");
        EXPECT_EQ(run.opened[CPcAddressDlg::kNumberField], "001");
        EXPECT_EQ(run.opened[CPcAddressDlg::kPcAddressField], "fileserver");
        EXPECT_EQ(run.opened[CPcAddressDlg::kFolderField], "003");
        EXPECT_EQ(run.opened[CPcAddressDlg::kCommentField], "Second floor");

        const std::string archive =
            std::string("Archive|012|fileserver|") + c.stored + "|Second floor";
        EXPECT_EQ(Rows(), (std::vector<std::string>{archive, "Night|003|||Nightly",
                                                    "Print|002|printhost|004|"}));
        // The row stays selected through the new order.
        EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{0});
        const GroupMember print{"Print", "printhost", "4", ""};
        const GroupMember moved{"Archive", "fileserver", c.stored, ""};
        EXPECT_EQ(Members(3), (std::vector<GroupMember>{print, moved}));
        EXPECT_EQ(View().IsDirty(), 1);

        ASSERT_TRUE(View().OnFileApply());
        const std::string file = ReadDataFile();
        EXPECT_NE(
            file.find("[PC_ADDR_GM]=6,3,Archive,fileserver," + std::string(c.stored) + "\r\n"),
            std::string::npos)
            << file;
        EXPECT_NE(file.find("[PC_ADDR]=2,12,Archive,fileserver," +
                            std::to_string(std::stoi(c.stored)) + ",Second floor\r\n"),
                  std::string::npos)
            << file;
    }
}

TEST_F(EditSelectedTest, JapaneseEditionEditsBothNamesOfTheRow) {
    ASSERT_NO_FATAL_FAILURE(Start(BookJa({
                                      "[MAIL_ADDR]=1,1,Alice,alice@example.com,,Arisu",
                                      "",
                                      "[MAIL_ADDR]=3,2,Team,,Chiimu",
                                      "[MAIL_ADDR_GM]=4,2,Alice,alice@example.com,,Arisu",
                                  }),
                                  QStringLiteral("Japanese")));
    const int row = FindRow("Arisu <Alice>");
    Select(row);
    const int source = View().SourceRowOf(row);

    EditorRun run;
    QueueEditor({{kMailName, "Alicia"}, {kMailNameJa, "Arisa"}}, true, &run);
    RunCommand(ID_EDIT_ENTRY);
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(run.opened[kMailName], "Alice");
    EXPECT_EQ(run.opened[kMailNameJa], "Arisu");

    EXPECT_EQ(Rows(), (std::vector<std::string>{"Arisa <Alicia>|001|alice@example.com|",
                                                "Chiimu <Team>|002||"}));
    EXPECT_EQ(View().Records().Record(source).entry.name, "Alicia");
    EXPECT_EQ(View().Records().Record(source).entry.name2, "Arisa");
    const GroupMember alicia{"Alicia", "alice@example.com", "", "Arisa"};
    EXPECT_EQ(Members(2), std::vector<GroupMember>{alicia});

    // Deleting it takes its record, and the group it emptied, with it.
    Select(FindRow("Arisa <Alicia>"));
    QueueAnswer(framework::IDOK);
    RunCommand(ID_DELETE_ENTRY);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(View().Records().rowCount(), 0);
    EXPECT_EQ(View().IsNameInNamePairs("Alicia", 1), 0);
    EXPECT_EQ(Document().GetGroupMemberCount(2), 0);
}

TEST_F(EditSelectedTest, RefusesWithoutExactlyOneSelectedRow) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    const std::vector<std::string> before = Rows();

    QueueAnswer(framework::IDOK);
    RunCommand(ID_EDIT_ENTRY);
    List().SetSingleSelection(false);
    List().SetItemState(0, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    List().SetItemState(1, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    ASSERT_EQ(List().GetSelectedCount(), 2);
    QueueAnswer(framework::IDOK);
    RunCommand(ID_EDIT_ENTRY);

    EXPECT_EQ(ShownMessages(), (std::vector<int>{1003, 1004}));
    for (const framework::ShownMessageBox& box : m_boxes.Shown()) {
        EXPECT_EQ(box.caption, Frame().GetMessageText(215));
        EXPECT_EQ(box.flags, framework::MB_OK);
    }
    EXPECT_TRUE(m_dialogs.Shown().empty());
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(View().IsDirty(), 0);
}

TEST_F(EditSelectedTest, DoubleClickEditsTheRowClicked) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    const int row = FindRow("Bob");
    const QRect cell = List().visualRect(List().model()->index(row, 0));
    ASSERT_TRUE(cell.isValid());

    EditorRun run;
    QueueEditor({{kMailComment, "Night shift"}}, true, &run);
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_EQ(m_dialogs.Shown().size(), 1u);
    EXPECT_EQ(run.opened[kMailName], "Bob");
    EXPECT_EQ(Rows()[static_cast<std::size_t>(FindRow("Bob"))],
              "Bob|002|bob@example.com|Night shift");
    EXPECT_EQ(View().IsDirty(), 1);
}

}  // namespace
}  // namespace viewtest
