#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "framework/CommandIds.h"
#include "framework/CommandSet.h"

namespace framework {
namespace {

// A window built the way the main window builds its bars.
class CommandSetTest : public ::testing::Test {
protected:
    CommandSetTest() {
        QMenu* file = m_window.menuBar()->addMenu("File");
        file->addAction(m_commands.MenuAction(ID_FILE_APPLY));
        QMenu* view = m_window.menuBar()->addMenu("View");
        view->addAction(m_commands.MenuAction(ID_VIEW_MAIL_SIDE));
        view->addAction(m_commands.MenuAction(ID_VIEW_PC_SIDE));
        QToolBar* bar = m_window.addToolBar("Main");
        for (int id : {ID_FILE_APPLY, ID_VIEW_MAIL_SIDE, ID_VIEW_PC_SIDE}) {
            bar->addAction(m_commands.ButtonAction(id));
        }
        m_commands.AddAccelerator(ID_FILE_APPLY, QKeySequence("Ctrl+S"));
        m_commands.AddAccelerator(ID_FILE_NEW, QKeySequence("Ctrl+N"));
        m_window.addActions(m_commands.AcceleratorActions());
        m_toolBar = bar;
        m_window.show();
    }

    QToolButton* Button(int id) {
        return qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_commands.ButtonAction(id)));
    }

    QMainWindow m_window;
    CommandSet m_commands;
    QToolBar* m_toolBar = nullptr;
};

TEST_F(CommandSetTest, MenuStatesReadBackAsWindowsBits) {
    EXPECT_EQ(m_commands.GetMenuState(ID_FILE_APPLY), 0u);
    m_commands.EnableMenuItem(ID_FILE_APPLY, false);
    EXPECT_EQ(m_commands.GetMenuState(ID_FILE_APPLY), MF_GRAYED);
    EXPECT_FALSE(m_commands.MenuAction(ID_FILE_APPLY)->isEnabled());
    m_commands.CheckMenuItem(ID_FILE_APPLY, true);
    EXPECT_EQ(m_commands.GetMenuState(ID_FILE_APPLY), MF_GRAYED | MF_CHECKED);
    m_commands.EnableMenuItem(ID_FILE_APPLY, true);
    m_commands.CheckMenuItem(ID_FILE_APPLY, false);
    EXPECT_EQ(m_commands.GetMenuState(ID_FILE_APPLY), 0u);

    EXPECT_EQ(m_commands.GetMenuState(ID_HELP_FINDER), kNoMenuItem);
}

TEST_F(CommandSetTest, MenuTextIsReplacedKeepingTheCommand) {
    int runs = 0;
    m_commands.SetHandler(ID_FILE_CSV_IMPORT, [&runs] { ++runs; });
    m_commands.ModifyMenuText(ID_FILE_CSV_IMPORT, "CSV file...");
    EXPECT_EQ(m_commands.MenuText(ID_FILE_CSV_IMPORT), "CSV file...");
    EXPECT_EQ(m_commands.MenuAction(ID_FILE_CSV_IMPORT)->data().toInt(), ID_FILE_CSV_IMPORT);
    m_commands.MenuAction(ID_FILE_CSV_IMPORT)->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandSetTest, GrayedMenuItemLeavesItsToolbarButtonEnabledAndWorking) {
    int runs = 0;
    m_commands.SetHandler(ID_FILE_APPLY, [&runs] { ++runs; });
    m_commands.EnableMenuItem(ID_FILE_APPLY, false);

    m_commands.MenuAction(ID_FILE_APPLY)->trigger();
    EXPECT_EQ(runs, 0);

    QToolButton* button = Button(ID_FILE_APPLY);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandSetTest, AcceleratorDoesNothingWhileItsMenuItemIsGrayed) {
    int runs = 0;
    m_commands.SetHandler(ID_FILE_APPLY, [&runs] { ++runs; });
    QAction* keys = m_commands.AcceleratorAction(ID_FILE_APPLY);
    EXPECT_EQ(keys->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+S")});

    keys->trigger();
    EXPECT_EQ(runs, 1);
    m_commands.EnableMenuItem(ID_FILE_APPLY, false);
    keys->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandSetTest, PressedSideButtonsStayAsSetWhenClicked) {
    int mail = 0;
    m_commands.SetHandler(ID_VIEW_MAIL_SIDE, [&mail] { ++mail; });
    m_commands.PressButton(ID_VIEW_MAIL_SIDE, true);
    m_commands.PressButton(ID_VIEW_PC_SIDE, false);
    EXPECT_TRUE(m_commands.IsButtonPressed(ID_VIEW_MAIL_SIDE));
    EXPECT_FALSE(m_commands.IsButtonPressed(ID_VIEW_PC_SIDE));
    EXPECT_TRUE(Button(ID_VIEW_MAIL_SIDE)->isChecked());
    // The button's state is not the menu item's.
    EXPECT_EQ(m_commands.GetMenuState(ID_VIEW_MAIL_SIDE), 0u);

    QTest::mouseClick(Button(ID_VIEW_MAIL_SIDE), Qt::LeftButton);
    QTest::mouseClick(Button(ID_VIEW_PC_SIDE), Qt::LeftButton);
    EXPECT_EQ(mail, 1);
    EXPECT_TRUE(Button(ID_VIEW_MAIL_SIDE)->isChecked());
    EXPECT_FALSE(Button(ID_VIEW_PC_SIDE)->isChecked());
    EXPECT_FALSE(m_commands.IsButtonPressed(ID_VIEW_PC_SIDE));
}

TEST_F(CommandSetTest, CheckedMenuItemStaysCheckedWhenChosen) {
    m_commands.CheckMenuItem(ID_VIEW_MAIL_SIDE, true);
    m_commands.MenuAction(ID_VIEW_MAIL_SIDE)->trigger();
    EXPECT_EQ(m_commands.GetMenuState(ID_VIEW_MAIL_SIDE), MF_CHECKED);
    EXPECT_TRUE(m_commands.MenuAction(ID_VIEW_MAIL_SIDE)->isChecked());
}

TEST_F(CommandSetTest, CommandWithoutHandlerDoesNothing) {
    EXPECT_FALSE(m_commands.HasHandler(ID_FILE_NEW));
    m_commands.AcceleratorAction(ID_FILE_NEW)->trigger();
    m_commands.Execute(ID_FILE_NEW);
    m_commands.Execute(4711);
    m_commands.SetHandler(ID_FILE_NEW, nullptr);
    m_commands.Execute(ID_FILE_NEW);
    EXPECT_FALSE(m_commands.HasHandler(ID_FILE_NEW));
}

TEST_F(CommandSetTest, HandlerMayReplaceItselfWhileRunning) {
    int first = 0;
    int second = 0;
    m_commands.SetHandler(ID_VIEW_ALL, [&] {
        ++first;
        m_commands.SetHandler(ID_VIEW_ALL, [&second] { ++second; });
    });
    m_commands.Execute(ID_VIEW_ALL);
    m_commands.Execute(ID_VIEW_ALL);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace framework
