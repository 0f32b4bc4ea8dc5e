#include <functional>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "framework/FileDialog.h"
#include "framework/FileDialogHook.h"
#include "framework/FileFilter.h"
#include "framework/GuiTestSupport.h"

namespace framework {
namespace {

struct FilterCase {
    const char* windows;
    QStringList qt;
};

TEST(FileFilterTest, WindowsFiltersBecomeQtNameFilters) {
    const FilterCase cases[] = {
        {"Address data (*.dat)|*.dat||", {"Address data (*.dat)"}},
        {"(*.dat)|*.dat|", {"(*.dat)"}},  // the catalogue title left empty
        {"Address data|*.dat||", {"Address data (*.dat)"}},
        {"Text (all)|*.txt;*.csv||", {"Text (all) (*.txt *.csv)"}},
        {"CSV (*.csv)|*.csv|All files (*.*)|*.*||", {"CSV (*.csv)", "All files (*.*)"}},
        {"A|*.a||B|*.b||", {"A (*.a)"}},  // an empty title ends the list
        {"No patterns||Data|*.dat||", {}},
        {"Dropped|;|Kept|*.k||", {"Kept (*.k)"}},
        {"Odd|", {}},
        {"", {}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(ConvertFileFilter(c.windows), c.qt);
    }
}

class FileDialogTest : public guitest::GuiTest {};

TEST_F(FileDialogTest, HookAnswersWithAPathOrACancelAndRecordsTheRequest) {
    QWidget owner;
    m_fileDialogs.QueuePath("/tmp/chosen.dat");
    m_fileDialogs.QueueCancel();

    EXPECT_EQ(ShowSaveFileDialog(&owner, "Data (*.dat)|*.dat|", "*.dat",
                                 OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              QString("/tmp/chosen.dat"));
    EXPECT_EQ(ShowOpenFileDialog(nullptr, "(*.csv)|*.csv|", "*.csv", OFN_HIDEREADONLY),
              std::nullopt);

    ASSERT_EQ(m_fileDialogs.Shown().size(), 2u);
    const ShownFileDialog& save = m_fileDialogs.Shown()[0];
    EXPECT_EQ(save.owner, &owner);
    EXPECT_EQ(save.request.kind, FileDialogKind::Save);
    EXPECT_EQ(save.request.title, "");
    EXPECT_EQ(save.request.filter, "Data (*.dat)|*.dat|");
    EXPECT_EQ(save.request.defaultName, "*.dat");
    EXPECT_EQ(save.request.flags, 6u);
    EXPECT_EQ(m_fileDialogs.Shown()[1].request.kind, FileDialogKind::Open);
    EXPECT_TRUE(m_fileDialogs.Shown()[1].answered);
}

TEST_F(FileDialogTest, UnansweredDialogIsCancelledAndRecorded) {
    FileDialogHook hook;
    EXPECT_EQ(ShowFileDialog(nullptr, {FileDialogKind::Open, "Import", "(*.dat)|*.dat|", "", 0}),
              std::nullopt);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_FALSE(hook.Shown()[0].answered);
    EXPECT_EQ(hook.Shown()[0].request.title, "Import");
    EXPECT_NONFATAL_FAILURE(guitest::ExpectNoHookProblems(hook), "unanswered open file dialog");
}

// Runs `act` on the real file dialog once its modal loop runs.
void OnNextFileDialog(std::function<void(QFileDialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog is shown";
            return;
        }
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the file dialog stayed open";
            dialog->reject();
        }
    });
}

TEST_F(FileDialogTest, RealDialogsTakeTheConvertedFiltersAndTheFlags) {
    FileDialogHook::Paused realDialogs;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("new.dat");

    OnNextFileDialog([&target](QFileDialog& dialog) {
        EXPECT_EQ(dialog.nameFilters(), QStringList{"Data (*.dat)"});
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        dialog.selectFile(target);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(ShowSaveFileDialog(nullptr, "Data|*.dat||", "*.dat", 6), target);

    // Without OFN_FILEMUSTEXIST an open dialog takes a name that does not exist yet.
    OnNextFileDialog([&target](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
        dialog.selectFile(target);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(ShowOpenFileDialog(nullptr, "(*.dat)|*.dat|", "*.dat", 6), target);

    OnNextFileDialog([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.reject();
    });
    EXPECT_EQ(ShowOpenFileDialog(nullptr, "(*.dat)|*.dat|", "", OFN_FILEMUSTEXIST), std::nullopt);
}

// As in the Windows dialog: the default name "*.dat" stands in the name field and filters the
// files, and a pattern typed there and confirmed filters again instead of being opened.
TEST_F(FileDialogTest, AWildcardNameIsTheFilterNotTheFileChosen) {
    FileDialogHook::Paused realDialogs;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("book.dat");

    OnNextFileDialog([&target](QFileDialog& dialog) {
        QLineEdit* name = NameField(dialog);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "*.dat");
        EXPECT_EQ(dialog.selectedNameFilter(), "Data (*.dat)");

        name->setText("*.txt");
        QMetaObject::invokeMethod(&dialog, "accept");
        EXPECT_TRUE(dialog.isVisible()) << "a pattern is no file to open";
        EXPECT_EQ(dialog.selectedNameFilter(), "*.txt");
        EXPECT_EQ(dialog.nameFilters(), (QStringList{"*.txt", "Data (*.dat)", "All (*)"}));
        EXPECT_EQ(name->text(), "*.txt");

        dialog.selectFile(target);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(ShowSaveFileDialog(nullptr, "Data (*.dat)|*.dat|All|*|", "*.dat", 6), target);

    // A pattern that no filter holds comes first as a filter of its own.
    OnNextFileDialog([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.nameFilters(), (QStringList{"*.csv", "Data (*.dat)"}));
        EXPECT_EQ(dialog.selectedNameFilter(), "*.csv");
        EXPECT_EQ(NameField(dialog)->text(), "*.csv");
        dialog.reject();
    });
    EXPECT_EQ(ShowOpenFileDialog(nullptr, "Data|*.dat||", "*.csv", OFN_FILEMUSTEXIST),
              std::nullopt);
}

}  // namespace
}  // namespace framework
