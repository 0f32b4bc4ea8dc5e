// Snapshots of the book, made by Apply and by the import of a data file, listed and restored
// through File > Restore Snapshot..., all through the real window, dialogs and hooks.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTreeWidget>

#include "TestPaths.h"
#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "book/Snapshots.h"
#include "editors/CMailAddressDlg.h"
#include "editors/CSnapshotDlg.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/MessageBox.h"
#include "platform/PathName.h"
#include "support/ByteFiles.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using framework::ID_FILE_APPLY;
using framework::ID_FILE_IMPORT;
using framework::ID_FILE_RESTORE_SNAPSHOT;

const std::vector<std::string> kFirstBook = {
    "[MAIL_ADDR]=1,1,Ann,ann@example.com,",
    "[MAIL_ADDR]=1,2,Bob,bob@example.com,",
    "[PC_ADDR]=2,3,Scans,scanpc,1,",
};

class SnapshotTest : public ViewTest {
protected:
    std::string Folder() const { return platform::FolderOf(DataPath()); }
    std::string SnapshotsFolder() const { return Folder() + "/snapshots"; }
    // The snapshots' names, oldest first.
    std::vector<std::string> Snapshots() const {
        std::vector<std::string> names;
        if (std::filesystem::is_directory(SnapshotsFolder())) {
            for (const auto& entry : std::filesystem::directory_iterator(SnapshotsFolder())) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string SnapshotBytes(const std::string& name) const {
        return testsupport::ReadBytes(SnapshotsFolder() + "/" + name);
    }
    void AddAddress(const std::string& name) {
        QueueEditor({{CMailAddressDlg::kNameField, name},
                     {CMailAddressDlg::kMailField, name + "@example.com"}},
                    true);
        RunCommand(framework::ID_EDIT_NEW_ADDRESS);
    }
    bool ApplyEnabled() {
        return (Frame().Commands().GetMenuState(ID_FILE_APPLY) & framework::MF_GRAYED) == 0;
    }
    // The catalogue's texts of the boxes shown since the last call, in order.
    std::vector<QString> Boxes() {
        std::vector<QString> texts;
        for (const framework::ShownMessageBox& box : m_boxes.Shown()) {
            texts.push_back(box.text);
        }
        m_boxes.ClearShown();
        return texts;
    }
    QString Text(std::uint32_t number, const QString& insert = QString()) const {
        return insert.isNull() ? Context().GetMessageText(number)
                               : Context().FormatMessageText(number, QStringList{insert});
    }
    QString SnapshotsInsert() const { return QString::fromStdString(SnapshotsFolder()); }

    // Runs Restore Snapshot; `step` sees the dialog and presses its buttons.
    void Restore(std::function<void(CSnapshotDlg&)> step) {
        m_dialogs.QueueStep(
            [step](framework::ModalDialog& dialog) { step(dynamic_cast<CSnapshotDlg&>(dialog)); });
        RunCommand(ID_FILE_RESTORE_SNAPSHOT);
    }
};

TEST_F(SnapshotTest, ApplyKeepsTheBookItReplacesAndWritesWhatItWroteBefore) {
    Start(Book(kFirstBook));
    const std::string before = ReadDataFile();
    AddAddress("Cy");
    RunCommand(ID_FILE_APPLY);
    EXPECT_TRUE(Boxes().empty());  // nothing shown beyond what Apply shows
    ASSERT_EQ(Snapshots().size(), 1u);
    EXPECT_EQ(SnapshotBytes(Snapshots().front()), before);
    EXPECT_EQ(ReadDataFile(), Book({
                                  "[MAIL_ADDR]=1,1,Ann,ann@example.com,",
                                  "[MAIL_ADDR]=1,2,Bob,bob@example.com,",
                                  "[MAIL_ADDR]=1,3,Cy,Cy@example.com,",
                                  "[PC_ADDR]=2,3,Scans,scanpc,1,",
                              }));
    EXPECT_FALSE(ApplyEnabled());
}

TEST_F(SnapshotTest, AnImportKeepsTheBookShownUnsavedRowsIncluded) {
    Start(Book(kFirstBook));
    AddAddress("Cy");
    const std::string other = Folder() + "/other.dat";
    testsupport::WriteBytes(
        QString::fromStdString(other),
        QByteArray::fromStdString(Book({"[MAIL_ADDR]=1,9,Dora,d@example.org,"})));
    QueueAnswer(framework::IDNO);  // no Save As first
    m_fileDialogs.QueuePath(QString::fromStdString(other));
    RunCommand(ID_FILE_IMPORT);
    EXPECT_EQ(Boxes(), std::vector<QString>{Text(ui::message::kSaveAsQuestion)});
    EXPECT_EQ(Rows(), std::vector<std::string>{"Dora|009|d@example.org|"});
    ASSERT_EQ(Snapshots().size(), 1u);
    EXPECT_EQ(SnapshotBytes(Snapshots().front()), Book({
                                                      "[MAIL_ADDR]=1,1,Ann,ann@example.com,",
                                                      "[MAIL_ADDR]=1,2,Bob,bob@example.com,",
                                                      "[MAIL_ADDR]=1,3,Cy,Cy@example.com,",
                                                      "[PC_ADDR]=2,3,Scans,scanpc,1,",
                                                  }));
}

TEST_F(SnapshotTest, RestoreListsTheSnapshotsAndLoadsTheChosenOneForApply) {
    Start(Book(kFirstBook), QStringLiteral("English"), {QStringLiteral("SnapshotsKept=2")});
    const std::string first = ReadDataFile();
    for (const char* name : {"Cy", "Dan", "Eve"}) {
        AddAddress(name);
        RunCommand(ID_FILE_APPLY);
    }
    // Three Applies, the newest two kept: the books before the second and the third.
    const std::vector<std::string> kept = Snapshots();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(SnapshotBytes(kept[0]), first);
    EXPECT_NE(SnapshotBytes(kept[0]).find("Cy"), std::string::npos);
    EXPECT_EQ(SnapshotBytes(kept[0]).find("Dan"), std::string::npos);

    std::vector<std::string> shown;
    bool okWithoutSelection = true;
    Restore([&](CSnapshotDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), Text(ui::message::kRestoreSnapshotTitle));
        QTreeWidget& list = dialog.List();
        EXPECT_EQ(list.headerItem()->text(0), Text(ui::message::kSnapshotTimeTitle));
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list.topLevelItem(row);
            shown.push_back(
                (item->text(1) + "|" + item->text(2) + "|" + item->text(3)).toStdString());
        }
        list.clearSelection();
        okWithoutSelection = dialog.GetDlgItem(framework::IDOK)->isEnabled();
        list.setCurrentItem(list.topLevelItem(1));  // the older one: Ann, Bob, Cy
        framework::PressOk(dialog);
    });
    const std::string user = book::ParseSnapshotFileName(kept[0])->user;
    // Newest first: the book with Dan, then the one with Cy, each with its one PC entry.
    EXPECT_EQ(shown, (std::vector<std::string>{user + "|4|1", user + "|3|1"}));
    EXPECT_FALSE(okWithoutSelection);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"Ann|001|ann@example.com|", "Bob|002|bob@example.com|",
                                        "Cy|003|Cy@example.com|"}));
    // Shown and marked changed; the file is still the newest book until Apply.
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_NE(ReadDataFile().find("Eve"), std::string::npos);
    // The book shown before was kept too, and the one restored was not pruned for it.
    EXPECT_EQ(Snapshots().size(), 3u);
    const std::string restored = SnapshotBytes(kept[0]);
    RunCommand(ID_FILE_APPLY);
    EXPECT_EQ(ReadDataFile(), restored);
}

TEST_F(SnapshotTest, RestoreWithoutSnapshotsSaysSoAndCancelChangesNothing) {
    Start(Book(kFirstBook));
    QueueAnswer(framework::IDOK);
    RunCommand(ID_FILE_RESTORE_SNAPSHOT);
    EXPECT_EQ(Boxes(), std::vector<QString>{Text(ui::message::kNoSnapshots, SnapshotsInsert())});

    AddAddress("Cy");
    RunCommand(ID_FILE_APPLY);
    const std::vector<std::string> rows = Rows();
    Restore([](CSnapshotDlg& dialog) { framework::PressCancel(dialog); });
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Snapshots().size(), 1u);
    EXPECT_FALSE(ApplyEnabled());
}

// A snapshots folder that someone else put in the book's folder is never written through; the
// operator is asked before the book goes without one.
TEST_F(SnapshotTest, ABookThatCannotBeKeptIsReplacedOnlyWhenTheOperatorSaysSo) {
    Start(Book(kFirstBook));
    const std::string elsewhere = Folder() + "/elsewhere";
    std::filesystem::create_directory(elsewhere);
    ASSERT_EQ(::symlink(elsewhere.c_str(), SnapshotsFolder().c_str()), 0);
    const std::string before = ReadDataFile();
    AddAddress("Cy");

    QueueAnswer(framework::IDNO);
    RunCommand(ID_FILE_APPLY);
    EXPECT_EQ(Boxes(),
              std::vector<QString>{Text(ui::message::kSnapshotNotKeptQuestion, SnapshotsInsert())});
    EXPECT_EQ(ReadDataFile(), before);
    EXPECT_TRUE(ApplyEnabled());

    QueueAnswer(framework::IDYES);
    RunCommand(ID_FILE_APPLY);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_NE(ReadDataFile().find("Cy"), std::string::npos);
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    QueueAnswer(framework::IDOK);
    RunCommand(ID_FILE_RESTORE_SNAPSHOT);
    EXPECT_EQ(Boxes(),
              std::vector<QString>{Text(ui::message::kSnapshotsRefused, SnapshotsInsert())});
}

}  // namespace
}  // namespace viewtest
