#include <QAction>
#include <QTest>
#include <QToolBar>

#include "AppTestSupport.h"
#include "framework/CommandIds.h"

namespace {

using apptest::AppTest;
using apptest::Catalogue;
using framework::ID_FILE_APPLY;
using framework::MF_GRAYED;

using ApplyButtonTest = AppTest;

TEST_F(ApplyButtonTest, ButtonAndMenuItemFollowEnableApplyTogether) {
    auto frame = CreateFrameIn(QStringLiteral("English"), Catalogue::Shipped);
    ASSERT_NE(frame, nullptr);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    framework::CommandSet& commands = frame->Commands();
    int applies = 0;
    commands.SetHandler(ID_FILE_APPLY, [&applies] { ++applies; });
    QWidget* button = frame->ToolBar()->widgetForAction(commands.ButtonAction(ID_FILE_APPLY));
    ASSERT_NE(button, nullptr);

    for (bool enable : {false, true, false, true}) {
        SCOPED_TRACE(enable);
        frame->EnableApply(enable);
        EXPECT_EQ((commands.GetMenuState(ID_FILE_APPLY) & MF_GRAYED) == 0, enable);
        EXPECT_EQ(commands.ButtonAction(ID_FILE_APPLY)->isEnabled(), enable);
        EXPECT_EQ(button->isEnabled(), enable);
        // A grayed button runs nothing when clicked.
        const int before = applies;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(applies, before + (enable ? 1 : 0));
    }
}

TEST_F(ApplyButtonTest, StartsGrayedWhileTheOtherButtonsStayAvailable) {
    auto frame = CreateFrameIn(QStringLiteral("English"), Catalogue::Shipped);
    ASSERT_NE(frame, nullptr);
    framework::CommandSet& commands = frame->Commands();
    const auto expectOtherButtonsEnabled = [&frame] {
        for (const QAction* action : frame->ToolBar()->actions()) {
            if (!action->isSeparator() && action->data().toInt() != ID_FILE_APPLY) {
                EXPECT_TRUE(action->isEnabled()) << action->data().toInt();
            }
        }
    };
    EXPECT_FALSE(commands.ButtonAction(ID_FILE_APPLY)->isEnabled());
    // The side buttons keep working though the item of the side shown is grayed.
    EXPECT_EQ(commands.GetMenuState(framework::ID_VIEW_MAIL_SIDE) & MF_GRAYED, MF_GRAYED);
    expectOtherButtonsEnabled();
    frame->EnableApply(true);
    frame->EnableApply(false);
    expectOtherButtonsEnabled();
}

}  // namespace
