#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>

#include "TestPaths.h"
#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "editors/CMailAddressDlg.h"
#include "framework/CommandIds.h"
#include "framework/MessageBox.h"
#include "platform/PathName.h"
#include "support/ByteFiles.h"
#include "view/CAddrConfigView.h"

// The Japanese edition's second names through whole-book commands: an import, and Apply of a book
// written in another language.
namespace viewtest {
namespace {

using framework::ID_DELETE_ENTRY;
using framework::ID_EDIT_ENTRY;
using framework::ID_EDIT_NEW_ADDRESS;
using framework::ID_FILE_APPLY;
using framework::ID_FILE_IMPORT;
using framework::ID_VIEW_MAIL_SIDE;
using framework::ID_VIEW_PC_SIDE;

using Dlg = CMailAddressDlg;

class JapaneseBookTest : public ViewTest {
protected:
    std::string Folder() const { return platform::FolderOf(DataPath()); }

    // `brevia-book join` of the view's working copies as they are now.
    std::string JoinWithTool() const {
        const std::string out = Folder() + "/joined-by-tool.dat";
        QProcess tool;
        tool.start(BREVIA_CLI_PATH,
                   {"--language", "1041", "join", QString::fromStdString(View().MailWorkPath()),
                    QString::fromStdString(View().PcWorkPath()), QString::fromStdString(out)});
        EXPECT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
        return testsupport::ReadBytes(out);
    }
};

TEST_F(JapaneseBookTest, ImportLeavesNoNameOfTheOldBookBehind) {
    ASSERT_NO_FATAL_FAILURE(Start(BookJa({
                                      "[MAIL_ADDR]=1,1,OldA,olda@example.com,,OldA2",
                                      "[MAIL_ADDR]=1,2,OldB,oldb@example.com,,OldB2",
                                  }),
                                  QStringLiteral("Japanese")));
    const std::string imported = Folder() + "/other.dat";
    testsupport::WriteBytes(QString::fromStdString(imported),
                            QByteArray::fromStdString(BookJa({
                                "[MAIL_ADDR]=1,5,NewC,newc@example.com,,NewC2",
                                "[MAIL_ADDR]=1,6,NewD,newd@example.com,,NewD2",
                            })));
    m_fileDialogs.QueuePath(QString::fromStdString(imported));
    RunCommand(ID_FILE_IMPORT);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"NewC2 <NewC>|005|newc@example.com|",
                                                "NewD2 <NewD>|006|newd@example.com|"}));
    // The editors' in-use checks ask the pairs.
    EXPECT_EQ(View().IsNameInNamePairs("OldA", 1), 0);
    EXPECT_EQ(View().IsNameInNamePairs("OldB2", 0), 0);
    EXPECT_EQ(View().FindNameByName2("OldA2"), "");
    EXPECT_EQ(View().IsNameInNamePairs("NewC", 1), 1);
    EXPECT_EQ(View().FindNameByName2("NewD2"), "NewD");

    // Edit opens with the row's own names and changes only them.
    Select(FindRow("NewC2 <NewC>"));
    EditorRun edit;
    QueueEditor({{Dlg::kNameJaField, "NewE2"}}, true, &edit);
    RunCommand(ID_EDIT_ENTRY);
    ASSERT_TRUE(edit.closed);
    EXPECT_EQ(edit.opened[Dlg::kNameField], "NewC");
    EXPECT_EQ(edit.opened[Dlg::kNameJaField], "NewC2");

    // A name only the old book held is free again.
    EditorRun added;
    QueueEditor({{Dlg::kNameField, "OldA"},
                 {Dlg::kNameJaField, "OldA2"},
                 {Dlg::kNumberField, "001"},
                 {Dlg::kMailField, "olda@example.com"}},
                true, &added);
    RunCommand(ID_EDIT_NEW_ADDRESS);
    EXPECT_TRUE(added.closed);
    EXPECT_EQ(ShownMessages(), std::vector<int>{});

    Select(FindRow("NewD2 <NewD>"));
    QueueAnswer(framework::IDOK);
    RunCommand(ID_DELETE_ENTRY);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"NewE2 <NewC>|005|newc@example.com|",
                                                "OldA2 <OldA>|001|olda@example.com|"}));
    EXPECT_EQ(View().IsNameInNamePairs("NewD", 1), 0);

    RunCommand(ID_FILE_APPLY);
    const std::string book = ReadDataFile();
    EXPECT_NE(book.find("\r\n[MAIL_ADDR]=1,5,NewC,newc@example.com,,NewE2\r\n"), std::string::npos)
        << book;
    EXPECT_NE(book.find("\r\n[MAIL_ADDR]=1,1,OldA,olda@example.com,,OldA2\r\n"), std::string::npos)
        << book;
    EXPECT_EQ(book.find("OldB"), std::string::npos) << book;
    EXPECT_EQ(book.find("NewD"), std::string::npos) << book;
}

TEST_F(JapaneseBookTest, ApplyOfAPlainBookKeepsThePcSecondNames) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({
                                      "[MAIL_ADDR]=1,1,Anna,anna@example.com,First",
                                      "[PC_ADDR]=2,1,Scans,scanpc01,3,Inbox",
                                      "",
                                      "[PC_ADDR]=5,20,Backup,1234,Nightly",
                                      "[PC_ADDR_GM]=6,20,Scans,scanpc01,3",
                                  }),
                                  QStringLiteral("Japanese")));
    // Only the mail side is edited; the PC copy is joined as the split made it.
    Select(FindRow("Anna <Anna>"));
    QueueEditor({{Dlg::kCommentField, "Edited"}}, true);
    RunCommand(ID_EDIT_ENTRY);
    RunCommand(ID_FILE_APPLY);
    const std::string expected =
        "// This is Halvorn Brevia Utility Data.(v103)\r\n"
        "[VERSION]=103\r\n"
        "[MAIL_ADDR]=1,1,Anna,anna@example.com,Edited,Anna\r\n"
        "[PC_ADDR]=2,1,Scans,scanpc01,3,Inbox,Scans\r\n"
        "[PC_ADDR]=5,20,Backup,1234,Nightly,Backup\r\n"
        "[PC_ADDR_GM]=6,20,Scans,scanpc01,3,Scans\r\n";
    EXPECT_EQ(ReadDataFile(), expected);
    EXPECT_EQ(JoinWithTool(), expected) << "the tool joins as Apply does";

    // Read back, the PC side has its second names, and further Applies keep one version line.
    const std::vector<std::string> pcRows = {"Backup <Backup>|020|||Nightly",
                                             "Scans <Scans>|001|scanpc01|003|Inbox"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(Start(ReadDataFile(), QStringLiteral("Japanese")));
        RunCommand(ID_VIEW_PC_SIDE);
        EXPECT_EQ(Rows(), pcRows);
        RunCommand(ID_VIEW_MAIL_SIDE);
        View().SetDirty(1);
        RunCommand(ID_FILE_APPLY);
        const std::string book = ReadDataFile();
        EXPECT_EQ(book.find("[VERSION]"), book.rfind("[VERSION]")) << book;
        EXPECT_EQ(JoinWithTool(), book);
    }
    EXPECT_EQ(ShownMessages(), std::vector<int>{});
}

}  // namespace
}  // namespace viewtest
