#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "ViewFileTest.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"

namespace filetest {
namespace {

using framework::ID_FILE_CSV_IMPORT;
using framework::ID_VIEW_MAIL_SIDE;
using framework::ID_VIEW_PC_SIDE;
using framework::MF_GRAYED;

class SideSwitchTest : public ViewFileTest {
protected:
    bool Grayed(int command) const {
        return (m_frame->Commands().GetMenuState(command) & MF_GRAYED) != 0;
    }
    bool Pressed(int command) const { return m_frame->Commands().IsButtonPressed(command); }
};

TEST_F(SideSwitchTest, EachSideGraysItsOwnItemAndCsvImportLivesOnTheMailSide) {
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Anna", "Bert", "Team"}));

    Run(ID_VIEW_PC_SIDE);
    EXPECT_EQ(m_view->DisplayModeShown(), book::Side::Pc);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Backup", "Scans"}));
    EXPECT_EQ(m_view->List().GetColumnCount(), 5);
    EXPECT_TRUE(Grayed(ID_VIEW_PC_SIDE));
    EXPECT_FALSE(Grayed(ID_VIEW_MAIL_SIDE));
    EXPECT_TRUE(Grayed(ID_FILE_CSV_IMPORT));
    EXPECT_TRUE(Pressed(ID_VIEW_PC_SIDE));
    EXPECT_FALSE(Pressed(ID_VIEW_MAIL_SIDE));

    Run(ID_VIEW_MAIL_SIDE);
    EXPECT_EQ(m_view->DisplayModeShown(), book::Side::Mail);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Anna", "Bert", "Team"}));
    EXPECT_EQ(m_view->List().GetColumnCount(), 4);
    EXPECT_TRUE(Grayed(ID_VIEW_MAIL_SIDE));
    EXPECT_FALSE(Grayed(ID_VIEW_PC_SIDE));
    EXPECT_FALSE(Grayed(ID_FILE_CSV_IMPORT));
    EXPECT_TRUE(Pressed(ID_VIEW_MAIL_SIDE));
    EXPECT_FALSE(Pressed(ID_VIEW_PC_SIDE));
}

TEST_F(SideSwitchTest, EditsOfOneSideSurviveAVisitToTheOther) {
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    AddMailRow("Carl", "003");
    Run(ID_VIEW_PC_SIDE);
    Run(ID_VIEW_MAIL_SIDE);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Anna", "Bert", "Carl", "Team"}));
}

TEST_F(SideSwitchTest, ASecondPressOnlyStoresTheRows) {
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    AddMailRow("Carl", "003");
    const std::uint32_t key = m_view->List().GetItemData(0);
    Run(ID_VIEW_MAIL_SIDE);
    // The rows stay (no reload: the key of the first row is the same) and reached their copy.
    EXPECT_EQ(m_view->List().GetItemData(0), key);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Anna", "Bert", "Carl", "Team"}));
    EXPECT_NE(ReadBytes(QString::fromStdString(m_view->MailWorkPath())).indexOf("Carl"), -1);
    EXPECT_TRUE(Pressed(ID_VIEW_MAIL_SIDE));
}

TEST_F(SideSwitchTest, RowsThatCannotBeStoredKeepTheSideShown) {
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    AddMailRow("Carl", "003");
    // The working copy's place taken by a folder: the rows cannot be written back.
    const QString copy = QString::fromStdString(m_view->MailWorkPath());
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(QDir().mkdir(copy));

    m_boxes.QueueAnswer(framework::IDOK);
    Run(ID_VIEW_PC_SIDE);
    ExpectBoxes({1102});
    EXPECT_EQ(m_view->DisplayModeShown(), book::Side::Mail);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Anna", "Bert", "Carl", "Team"}));
    EXPECT_TRUE(Pressed(ID_VIEW_MAIL_SIDE));
    EXPECT_FALSE(Pressed(ID_VIEW_PC_SIDE));
    ASSERT_TRUE(QDir().rmdir(copy));
}

}  // namespace
}  // namespace filetest
