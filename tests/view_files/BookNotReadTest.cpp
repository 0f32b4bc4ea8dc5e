// A book that could not be split into its working copies at start-up: the list is empty and
// nothing shown could ever be stored, so the status bar says the book could not be read and every
// command that changes the book stays grayed until a book is imported.
#include <filesystem>
#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStatusBar>

#include "ViewFileTest.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "ui/ListContextMenu.h"

namespace {

using filetest::kBook;
using filetest::kOtherBook;
using filetest::ViewFileTest;
using filetest::WriteBytes;
using namespace framework;

constexpr int kBookCommands[] = {ID_FILE_APPLY,       ID_FILE_SAVE_AS,   ID_FILE_CSV_IMPORT,
                                 ID_EDIT_NEW_ADDRESS, ID_EDIT_NEW_GROUP, ID_EDIT_ENTRY,
                                 ID_DELETE_ENTRY,     ID_EDIT_PASTE};

class BookNotReadTest : public ViewFileTest {
protected:
    // Starts on a book whose place holds a link out of its folder, which the editor refuses.
    void StartOnRefusedLink() {
        StopEditor();
        const QString elsewhere = TempFolder() + QStringLiteral("/elsewhere.dat");
        WriteBytes(elsewhere, kBook);
        ASSERT_TRUE(QFile::remove(DataFile()));
        std::filesystem::create_symlink(elsewhere.toStdString(), DataFile().toStdString());
        m_boxes.QueueAnswer(IDOK);
        StartEditor();
        ExpectBoxes({1100});
        ASSERT_TRUE(m_view->MailWorkPath().empty());
    }

    bool Enabled(int id) {
        CommandSet& commands = m_frame->Commands();
        const bool menu = (commands.GetMenuState(id) & MF_GRAYED) == 0;
        EXPECT_EQ(commands.ButtonAction(id)->isEnabled(), menu) << id;
        return menu;
    }

    QString MessagePane() const { return m_frame->StatusBar()->currentMessage(); }
};

TEST_F(BookNotReadTest, NothingThatChangesTheBookCanBeChosenAndTheStatusBarSaysWhy) {
    ASSERT_NO_FATAL_FAILURE(StartOnRefusedLink());
    const QString notRead = m_setup->Context().GetMessageText(1109);
    ASSERT_FALSE(notRead.isEmpty());
    EXPECT_EQ(MessagePane(), notRead);
    for (const int id : kBookCommands) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Enabled(ID_FILE_IMPORT));
    EXPECT_FALSE(m_view->IsBookReadable());

    // A key of a grayed command does nothing: no editor opens, no box appears.
    m_frame->Commands().AcceleratorAction(ID_EDIT_NEW_ADDRESS)->trigger();
    // The sides can still be looked at, without a word about storing, and stay as they were.
    Run(ID_VIEW_PC_SIDE);
    Run(ID_VIEW_MAIL_SIDE);
    ExpectBoxes({});
    for (const int id : kBookCommands) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_EQ(MessagePane(), notRead);
    // A tip shown and gone brings back the state of the book, not the idle text.
    m_frame->StatusBar()->showMessage(QStringLiteral("a tip"));
    m_frame->StatusBar()->clearMessage();
    EXPECT_EQ(MessagePane(), notRead);
}

TEST_F(BookNotReadTest, ImportedBookBringsTheCommandsAndTheIdleTextBack) {
    ASSERT_NO_FATAL_FAILURE(StartOnRefusedLink());
    const QString good = TempFolder() + QStringLiteral("/other.dat");
    WriteBytes(good, kOtherBook);
    m_fileDialogs.QueuePath(good);
    Run(ID_FILE_IMPORT);
    ExpectBoxes({});
    EXPECT_TRUE(m_view->IsBookReadable());
    EXPECT_EQ(MessagePane(), m_resources.StringText(57345));
    for (const int id : kBookCommands) {
        EXPECT_TRUE(Enabled(id)) << id;  // Apply too: the import changed the book
    }
    EXPECT_GT(m_view->List().GetItemCount(), 0);
}

TEST_F(BookNotReadTest, TheContextMenuGraysTheSameCommandsAndNoCsvDropIsTaken) {
    ASSERT_NO_FATAL_FAILURE(StartOnRefusedLink());
    const std::unique_ptr<QMenu> menu(
        ui::MakeListContextMenu(m_frame->Commands(), &m_resources, nullptr));
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // Copy finds no row to copy, but changes nothing either.
            EXPECT_EQ(action->isEnabled(), action->data().toInt() == ID_EDIT_COPY)
                << action->data().toInt();
        }
    }
    // Rows cannot be added to a book that was never read; another book can replace it.
    EXPECT_FALSE(m_view->CanOpenDroppedFile(TempFolder() + QStringLiteral("/people.csv")));
    EXPECT_TRUE(m_view->CanOpenDroppedFile(TempFolder() + QStringLiteral("/other.dat")));
}

}  // namespace
