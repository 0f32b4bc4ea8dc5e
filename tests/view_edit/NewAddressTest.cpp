#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "editors/CMailAddressDlg.h"
#include "editors/CPcAddressDlg.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using framework::ID_EDIT_NEW_ADDRESS;
using framework::ID_FILE_APPLY;
using framework::ID_VIEW_PC_SIDE;

std::string MailLine(int number) {
    return "[MAIL_ADDR]=1," + std::to_string(number) + ",Name" + std::to_string(number) + ",n" +
           std::to_string(number) + "@example.com,";
}

std::vector<std::string> MailLines(const std::vector<int>& numbers) {
    std::vector<std::string> lines;
    for (const int number : numbers) {
        lines.push_back(MailLine(number));
    }
    return lines;
}

bool ApplyEnabled(CMainFrame& frame) {
    return (frame.Commands().GetMenuState(ID_FILE_APPLY) & framework::MF_GRAYED) == 0;
}

using NewAddressTest = ViewTest;

TEST_F(NewAddressTest, OffersTheLowestFreeNumberAndCancelReservesNothing) {
    std::vector<int> oneTo99;
    for (int number = 1; number <= 99; ++number) {
        oneTo99.push_back(number);
    }
    struct Case {
        const char* what;
        std::vector<std::string> book;
        int expected;
    };
    const Case cases[] = {
        {"empty book", {}, 1},
        {"gap after two", MailLines({1, 2, 4}), 3},
        {"gap at the start", MailLines({2, 3}), 1},
        {"unsorted file", MailLines({5, 1, 3, 2}), 4},
        // A group's number is taken on its side as a destination's is.
        {"group fills a gap", {MailLine(1), "", "[MAIL_ADDR]=3,2,Team,", MailLine(4)}, 3},
        {"one left", MailLines(oneTo99), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Start(Book(c.book)));
        EXPECT_EQ(View().FindFreeNumber(), c.expected);

        const std::vector<std::string> before = Rows();
        EditorRun run;
        QueueEditor({}, false, &run);
        RunCommand(ID_EDIT_NEW_ADDRESS);
        EXPECT_EQ(run.title, Frame().GetMessageText(201));
        char offered[8];
        std::snprintf(offered, sizeof offered, "%03d", c.expected);
        EXPECT_EQ(run.opened[CMailAddressDlg::kNumberField], offered);
        EXPECT_EQ(run.opened[CMailAddressDlg::kNameField], "");
        EXPECT_EQ(run.opened[CMailAddressDlg::kMailField], "");
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(View().IsDirty(), 0);
        EXPECT_FALSE(ApplyEnabled(Frame()));
        EXPECT_EQ(View().FindFreeNumber(), c.expected);
    }
}

TEST_F(NewAddressTest, FullSideRefusesBeforeAnyEditorOpens) {
    std::vector<std::string> lines;
    for (int number = 1; number <= 99; ++number) {
        lines.push_back(MailLine(number));
    }
    lines.push_back("");
    lines.push_back("[MAIL_ADDR]=3,100,Everyone,");
    lines.push_back("[PC_ADDR]=2,1,Scans,fileserver,3,");
    ASSERT_NO_FATAL_FAILURE(Start(Book(lines)));
    ASSERT_EQ(List().GetItemCount(), 100);
    EXPECT_EQ(View().FindFreeNumber(), 0);

    QueueAnswer(framework::IDOK);
    RunCommand(ID_EDIT_NEW_ADDRESS);
    ASSERT_EQ(ShownMessages(), std::vector<int>{1001});
    EXPECT_EQ(m_boxes.Shown()[0].caption, Frame().GetMessageText(215));
    EXPECT_EQ(m_boxes.Shown()[0].flags, framework::MB_OK);
    EXPECT_TRUE(m_dialogs.Shown().empty());
    EXPECT_EQ(List().GetItemCount(), 100);
    EXPECT_EQ(View().IsDirty(), 0);

    // The limit is per side: the PC side of the same book has room.
    RunCommand(ID_VIEW_PC_SIDE);
    EXPECT_EQ(View().FindFreeNumber(), 2);
}

TEST_F(NewAddressTest, NewPcDestinationKeepsNumbersAsThreeDigits) {
    struct Case {
        const char* number;
        const char* folder;
        const char* row;
    };
    // Whatever the editor accepts as a number is stored as the three digits of its value: the
    // folder number reaches group members and the data file from here.
    const Case cases[] = {
        {"12", "7", "Printer|012|10.0.0.5|007|Lobby"},
        {"004", "5,1", "Printer|004|10.0.0.5|005|Lobby"},
        {"100", "100", "Printer|100|10.0.0.5|100|Lobby"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_NO_FATAL_FAILURE(Start(
            Book({"[PC_ADDR]=2,1,Archive,fileserver,3,", "[PC_ADDR]=2,2,Scans,fileserver,4,"})));
        RunCommand(ID_VIEW_PC_SIDE);
        ASSERT_EQ(View().DisplayModeShown(), book::Side::Pc);

        EditorRun run;
        QueueEditor({{CPcAddressDlg::kNumberField, c.number},
                     {CPcAddressDlg::kNameField, "Printer"},
                     {CPcAddressDlg::kPcAddressField, "10.0.0.5"},
                     {CPcAddressDlg::kFolderField, c.folder},
                     {CPcAddressDlg::kCommentField, "Lobby"}},
                    true, &run);
        RunCommand(ID_EDIT_NEW_ADDRESS);
        ASSERT_TRUE(run.closed);
        EXPECT_EQ(run.title, Frame().GetMessageText(203));
        EXPECT_EQ(run.opened[CPcAddressDlg::kNumberField], "003");
        EXPECT_EQ(run.opened[CPcAddressDlg::kFolderField], "");

        // Sorted by name: after Archive, before Scans.
        const std::vector<std::string> expected = {"Archive|001|fileserver|003|", c.row,
                                                   "Scans|002|fileserver|004|"};
        EXPECT_EQ(Rows(), expected);
        EXPECT_EQ(List().GetIconIndex(1), ImgPcAddress);
        EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{1});
        EXPECT_EQ(List().GetNextItem(-1, framework::LVNI_FOCUSED), 1);
        EXPECT_EQ(View().IsDirty(), 1);
        EXPECT_TRUE(ApplyEnabled(Frame()));
    }
}

// The groups know their members by name, letter case ignored: a new destination that differs
// from a member only in letter case would be that member to every group, and deleting or editing
// it would take the member with it. The editor refuses such a name as taken.
TEST_F(NewAddressTest, ANameTakenInAnotherLetterCaseIsRefused) {
    struct Case {
        const char* what;
        QString language;
        std::string book;
        Fields typed;
        int focus;
    };
    const Case cases[] = {
        {"display name",
         QStringLiteral("English"),
         Book({"[MAIL_ADDR]=1,1,Office,office@example.com,", "", "[MAIL_ADDR]=3,2,Team,",
               "[MAIL_ADDR_GM]=4,2,Office,office@example.com,"}),
         {{CMailAddressDlg::kNameField, "office"}, {CMailAddressDlg::kMailField, "o@example.com"}},
         CMailAddressDlg::kNameField},
        {"accented display name",
         QStringLiteral("French"),
         Book({"[MAIL_ADDR]=1,1,\xC9quipe,e@example.com,", "", "[MAIL_ADDR]=3,2,Team,",
               "[MAIL_ADDR_GM]=4,2,\xC9quipe,e@example.com,"}),
         {{CMailAddressDlg::kNameField, "\xE9QUIPE"},
          {CMailAddressDlg::kMailField, "o@example.com"}},
         CMailAddressDlg::kNameField},
        {"Japanese first name",
         QStringLiteral("Japanese"),
         BookJa({"[MAIL_ADDR]=1,1,Office,office@example.com,,Ofisu", "",
                 "[MAIL_ADDR]=3,2,Team,,Chiimu",
                 "[MAIL_ADDR_GM]=4,2,Office,office@example.com,,Ofisu"}),
         {{CMailAddressDlg::kNameField, "OFFICE"},
          {CMailAddressDlg::kNameJaField, "Other"},
          {CMailAddressDlg::kMailField, "o@example.com"}},
         CMailAddressDlg::kNameField},
        // Full-width Ｏｆ against ｏＦ.
        {"Japanese second name",
         QStringLiteral("Japanese"),
         BookJa({"[MAIL_ADDR]=1,1,Office,office@example.com,,\x82\x6E\x82\x86", "",
                 "[MAIL_ADDR]=3,2,Team,,Chiimu",
                 "[MAIL_ADDR_GM]=4,2,Office,office@example.com,,\x82\x6E\x82\x86"}),
         {{CMailAddressDlg::kNameField, "Other"},
          {CMailAddressDlg::kNameJaField, "\x82\x8F\x82\x65"},
          {CMailAddressDlg::kMailField, "o@example.com"}},
         CMailAddressDlg::kNameJaField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Start(c.book, c.language));
        const std::vector<std::string> rows = Rows();
        const std::vector<book::GroupMember> members = Members(2);
        ASSERT_EQ(members.size(), 1u);
        int focus = 0;
        bool refused = false;
        m_dialogs.QueueStep([&](framework::ModalDialog& dialog) {
            for (const auto& [id, text] : c.typed) {
                dialog.SetDlgItemText(id, std::string_view(text));
            }
            framework::PressOk(dialog);
            refused = dialog.IsOpen();
            focus = dialog.GetFocusedControlId();
            framework::PressCancel(dialog);
        });
        QueueAnswer(framework::IDOK);
        RunCommand(ID_EDIT_NEW_ADDRESS);
        EXPECT_TRUE(refused);
        EXPECT_EQ(ShownMessages(), std::vector<int>{1012});
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(Members(2), members);
        EXPECT_EQ(View().IsDirty(), 0);
        m_boxes.ClearShown();
    }
}

}  // namespace
}  // namespace viewtest
