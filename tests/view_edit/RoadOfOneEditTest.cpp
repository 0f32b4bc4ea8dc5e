// One new destination from the operator's key to the bytes on disk.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "editors/CMailAddressDlg.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using framework::ID_FILE_APPLY;

bool ApplyEnabled(CMainFrame& frame) {
    return (frame.Commands().GetMenuState(ID_FILE_APPLY) & framework::MF_GRAYED) == 0;
}

using RoadOfOneEditTest = ViewTest;

TEST_F(RoadOfOneEditTest, InsertFillOkThenCtrlSWritesTheBook) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({
        "[MAIL_ADDR]=1,1,Alice,alice@example.com,Front desk",
        "[MAIL_ADDR]=1,2,Carol,carol@example.com,",
        "",
        "[MAIL_ADDR]=3,4,Team,Weekly",
        "[MAIL_ADDR_GM]=4,4,Alice,alice@example.com,",
        "[PC_ADDR]=2,1,Scans,fileserver,3,Second floor",
    })));
    ASSERT_NO_FATAL_FAILURE(ActivateWindow());
    ASSERT_FALSE(ApplyEnabled(Frame()));

    EditorRun run;
    QueueEditor({{CMailAddressDlg::kNameField, "  Bob "},
                 {CMailAddressDlg::kMailField, "bob@example.com"},
                 {CMailAddressDlg::kCommentField, "New"}},
                true, &run);
    QTest::keyClick(&Frame(), Qt::Key_Insert);
    ASSERT_EQ(m_dialogs.Shown().size(), 1u) << "Insert opened no editor";
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(run.opened[CMailAddressDlg::kNumberField], "003");

    const std::vector<std::string> rows = {"Alice|001|alice@example.com|Front desk",
                                           "Bob|003|bob@example.com|New",
                                           "Carol|002|carol@example.com|", "Team|004||Weekly"};
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(List().GetIconIndex(1), ImgMailAddress);
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{1});
    EXPECT_EQ(List().GetNextItem(-1, framework::LVNI_FOCUSED), 1);
    EXPECT_EQ(Frame().RowCountText(), QStringLiteral("4"));
    ASSERT_TRUE(ApplyEnabled(Frame()));

    ASSERT_NO_FATAL_FAILURE(ActivateWindow());
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadDataFile(), Book({
                                  "[MAIL_ADDR]=1,1,Alice,alice@example.com,Front desk",
                                  "[MAIL_ADDR]=1,3,Bob,bob@example.com,New",
                                  "[MAIL_ADDR]=1,2,Carol,carol@example.com,",
                                  "",
                                  "[MAIL_ADDR]=3,4,Team,Weekly",
                                  "[MAIL_ADDR_GM]=4,4,Alice,alice@example.com,",
                                  "[PC_ADDR]=2,1,Scans,fileserver,3,Second floor",
                              }));
    EXPECT_EQ(View().IsDirty(), 0);
    EXPECT_FALSE(ApplyEnabled(Frame()));
}

}  // namespace
}  // namespace viewtest
