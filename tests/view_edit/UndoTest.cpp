// Undo and Redo through the Edit menu's commands: each change of the book one step, the groups
// back byte for byte, steps of both sides, the changed mark at the book last applied, and the
// import of a whole book taken back.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QTemporaryDir>
#include <QUndoStack>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "editors/CMailAddressDlg.h"
#include "editors/CPcAddressDlg.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "support/ByteFiles.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using framework::ID_DELETE_ENTRY;
using framework::ID_EDIT_REDO;
using framework::ID_EDIT_UNDO;
using framework::ID_FILE_APPLY;

const std::vector<std::string> kBook = {
    "[MAIL_ADDR]=1,1,Alice,alice@example.com,",
    "[MAIL_ADDR]=1,2,Office,office@example.com,front desk",
    "",
    "[MAIL_ADDR]=3,3,Team,",
    "[MAIL_ADDR_GM]=4,3,Office,office@example.com,",
    "[MAIL_ADDR_GM]=4,3,Alice,alice@example.com,",
    "",
    "[PC_ADDR]=2,1,share,10.0.0.7,7,",
};

class UndoTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(PutLanguageFiles());
        ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
        // The book as the program writes it, to compare what an undone change applies with.
        Apply();
        m_applied = ReadDataFile();
    }
    QAction* Item(int id) const { return Frame().Commands().MenuAction(id); }
    void Apply() {
        View().SetDirty(true);
        RunCommand(ID_FILE_APPLY);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < List().GetItemCount(); ++row) {
            names.push_back(List().GetItemText(row, 0));
        }
        return names;
    }
    void DeleteRow(const std::string& name) {
        Select(FindRow(name));
        QueueAnswer(framework::IDOK);
        RunCommand(ID_DELETE_ENTRY);
    }

    std::string m_applied;
};

TEST_F(UndoTest, UndoOfADeleteBringsBackTheGroupPlacesByteForByte) {
    EXPECT_FALSE(Item(ID_EDIT_UNDO)->isEnabled()) << "nothing to undo yet";
    EXPECT_FALSE(Item(ID_EDIT_REDO)->isEnabled());
    DeleteRow("Office");
    EXPECT_TRUE(Item(ID_EDIT_UNDO)->isEnabled());
    EXPECT_EQ(Item(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Delete \"Office\"\tCtrl+Z"));
    Apply();
    const std::string deleted = ReadDataFile();
    ASSERT_NE(deleted, m_applied);

    RunCommand(ID_EDIT_UNDO);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "Office", "Team"}));
    EXPECT_EQ(Item(ID_EDIT_REDO)->text(), QStringLiteral("&Redo Delete \"Office\"\tCtrl+Y"));
    Apply();
    EXPECT_EQ(ReadDataFile(), m_applied) << "the destination and its place in Team are back";

    RunCommand(ID_EDIT_REDO);
    Apply();
    EXPECT_EQ(ReadDataFile(), deleted);
}

TEST_F(UndoTest, TheChangedMarkFollowsTheStackAndApplyIsItsCleanPoint) {
    DeleteRow("Alice");
    EXPECT_TRUE(View().IsDirty());
    RunCommand(ID_EDIT_UNDO);
    EXPECT_FALSE(View().IsDirty()) << "back at the book read";
    RunCommand(ID_EDIT_REDO);
    EXPECT_TRUE(View().IsDirty());
    RunCommand(ID_FILE_APPLY);
    EXPECT_FALSE(View().IsDirty());
    RunCommand(ID_EDIT_UNDO);
    EXPECT_TRUE(View().IsDirty()) << "the book shown differs from the one applied";
    RunCommand(ID_EDIT_REDO);
    EXPECT_FALSE(View().IsDirty());
    EXPECT_EQ(ReadDataFile().find("Alice,alice@example.com"), std::string::npos)
        << "Apply itself is not undone";
}

TEST_F(UndoTest, StepsOfBothSidesShowTheirSideWhenUndone) {
    DeleteRow("Alice");
    RunCommand(framework::ID_VIEW_PC_SIDE);
    DeleteRow("share");
    EXPECT_TRUE(Names().empty());
    RunCommand(framework::ID_VIEW_MAIL_SIDE);

    RunCommand(ID_EDIT_UNDO);
    EXPECT_EQ(View().DisplayModeShown(), book::Side::Pc) << "the step's side is shown";
    EXPECT_EQ(Names(), (std::vector<std::string>{"share"}));
    RunCommand(ID_EDIT_UNDO);
    EXPECT_EQ(View().DisplayModeShown(), book::Side::Mail);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "Office", "Team"}));
    EXPECT_FALSE(Item(ID_EDIT_UNDO)->isEnabled());
    Apply();
    EXPECT_EQ(ReadDataFile(), m_applied);
}

TEST_F(UndoTest, AnEditAndANewDestinationAreOneStepEach) {
    Select(FindRow("Office"));
    QueueEditor({{CMailAddressDlg::kCommentField, "moved"}}, true);
    RunCommand(framework::ID_EDIT_ENTRY);
    QueueEditor({{CMailAddressDlg::kNameField, "Zed"}, {CMailAddressDlg::kMailField, "z@x.jp"}},
                true);
    RunCommand(framework::ID_EDIT_NEW_ADDRESS);
    EXPECT_EQ(View().UndoStack().count(), 2);
    EXPECT_EQ(Item(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo New \"Zed\"\tCtrl+Z"));
    RunCommand(ID_EDIT_UNDO);
    EXPECT_EQ(Item(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Edit \"Office\"\tCtrl+Z"));
    RunCommand(ID_EDIT_UNDO);
    Apply();
    EXPECT_EQ(ReadDataFile(), m_applied);

    // An editor closed with nothing changed is no step.
    Select(FindRow("Alice"));
    QueueEditor({}, true);
    RunCommand(framework::ID_EDIT_ENTRY);
    EXPECT_EQ(View().UndoStack().count(), 2) << "the two undone steps stay for Redo";
    EXPECT_TRUE(Item(ID_EDIT_REDO)->isEnabled());
}

TEST_F(UndoTest, TheImportOfADataFileIsTakenBackWhole) {
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("other.dat"));
    testsupport::WriteBytes(source.toStdString(), Book({"[MAIL_ADDR]=1,1,Carl,carl@example.com,",
                                                        "[PC_ADDR]=2,4,plans,10.0.0.9,9,"}));
    m_fileDialogs.QueuePath(source);
    RunCommand(framework::ID_FILE_IMPORT);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Carl"}));
    EXPECT_TRUE(Item(ID_EDIT_UNDO)->text().startsWith(QStringLiteral("&Undo Import")));

    RunCommand(ID_EDIT_UNDO);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "Office", "Team"}));
    EXPECT_FALSE(View().IsDirty());
    RunCommand(framework::ID_VIEW_PC_SIDE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"share"}));
    RunCommand(ID_EDIT_REDO);
    EXPECT_EQ(Names(), (std::vector<std::string>{"plans"}));
    Apply();
    EXPECT_NE(ReadDataFile().find("Carl"), std::string::npos);
}

}  // namespace
}  // namespace viewtest
