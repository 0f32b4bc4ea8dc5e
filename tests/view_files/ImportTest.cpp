#include <set>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ViewFileTest.h"
#include "framework/CommandIds.h"
#include "framework/FileDialog.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"

namespace filetest {
namespace {

using framework::ID_FILE_APPLY;
using framework::ID_FILE_IMPORT;
using framework::ID_VIEW_MAIL_SIDE;
using framework::ID_VIEW_PC_SIDE;
using framework::MF_GRAYED;

const std::vector<std::string> kOwnNames = {"Anna", "Bert", "Team"};
const std::vector<std::string> kImportedMail = {"Carl", "Dora"};
const std::vector<std::string> kImportedPc = {"Archive", "Plans"};

class ImportTest : public ViewFileTest {
protected:
    void SetUp() override {
        ViewFileTest::SetUp();
        WriteBytes(Source(), kOtherBook);
    }
    QString Source() const { return TempFolder() + QStringLiteral("/other.dat"); }
    QString Saved() const { return TempFolder() + QStringLiteral("/saved.dat"); }

    void ExpectDataFileDialog(std::size_t index, framework::FileDialogKind kind) const {
        ASSERT_LT(index, m_fileDialogs.Shown().size());
        const framework::FileDialogRequest& request = m_fileDialogs.Shown()[index].request;
        EXPECT_EQ(request.kind, kind);
        EXPECT_EQ(request.filter, QStringLiteral("Address book files (*.dat)|*.dat|"));
        EXPECT_EQ(request.defaultName, QStringLiteral("*.dat"));
        EXPECT_EQ(request.flags, framework::OFN_HIDEREADONLY | framework::OFN_OVERWRITEPROMPT);
    }
};

TEST_F(ImportTest, UnsavedChangesAreOfferedToSaveAsFirst) {
    struct Case {
        const char* what;
        int answer;
        bool saveDialog;
        bool saved;  // the Save As dialog is answered with a path
        bool imported;
    } const cases[] = {
        {"Yes, saved", framework::IDYES, true, true, true},
        {"Yes, Save As cancelled", framework::IDYES, true, false, true},
        {"No", framework::IDNO, false, false, true},
        {"Cancel", framework::IDCANCEL, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopEditor();
        WriteBytes(DataFile(), kBook);
        QFile::remove(Saved());
        StartEditor();
        AddMailRow("Zoe", "003");
        const std::string oldMail = m_view->MailWorkPath();
        const std::string oldPc = m_view->PcWorkPath();
        const QByteArray oldMailBytes = ReadBytes(QString::fromStdString(oldMail));
        const std::size_t dialogsBefore = m_fileDialogs.Shown().size();

        m_boxes.QueueAnswer(c.answer);
        if (c.saveDialog) {
            c.saved ? m_fileDialogs.QueuePath(Saved()) : m_fileDialogs.QueueCancel();
        }
        if (c.imported) {
            m_fileDialogs.QueuePath(Source());
        }
        Run(ID_FILE_IMPORT);

        ExpectBoxes({1020});
        const std::size_t dialogs = m_fileDialogs.Shown().size() - dialogsBefore;
        ASSERT_EQ(dialogs, (c.saveDialog ? 1u : 0u) + (c.imported ? 1u : 0u));
        if (c.saveDialog) {
            ExpectDataFileDialog(dialogsBefore, framework::FileDialogKind::Save);
        }
        if (c.imported) {
            ExpectDataFileDialog(dialogsBefore + dialogs - 1, framework::FileDialogKind::Open);
        }
        if (c.saved) {
            EXPECT_TRUE(ReadBytes(Saved()).contains(",Zoe,")) << "the book with the changes";
        } else {
            EXPECT_FALSE(QFileInfo::exists(Saved()));
        }
        if (c.imported) {
            EXPECT_EQ(Column(0), kImportedMail);
            EXPECT_NE(m_view->MailWorkPath(), oldMail);
            EXPECT_NE(m_view->PcWorkPath(), oldPc);
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(oldMail)));
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(oldPc)));
        } else {
            EXPECT_EQ(Column(0), (std::vector<std::string>{"Anna", "Bert", "Team", "Zoe"}));
            EXPECT_EQ(m_view->MailWorkPath(), oldMail);
            EXPECT_EQ(m_view->PcWorkPath(), oldPc);
            EXPECT_EQ(ReadBytes(QString::fromStdString(oldMail)), oldMailBytes);
        }
        EXPECT_EQ(m_view->IsDirty(), 1);
        EXPECT_EQ(ApplyState(), 0u);
        EXPECT_EQ(ReadBytes(DataFile()), kBook) << "nothing is applied";
    }
}

TEST_F(ImportTest, ReloadsTheSideShownAndApplyWritesTheImportedBook) {
    struct Case {
        const char* what;
        int side;
        std::vector<std::string> names;
        std::vector<std::string> addresses;
        int otherSide;
        std::vector<std::string> otherNames;
    } const cases[] = {
        {"mail side",
         ID_VIEW_MAIL_SIDE,
         kImportedMail,
         {"carl@example.org", "dora@example.org"},
         ID_VIEW_PC_SIDE,
         kImportedPc},
        {"PC side",
         ID_VIEW_PC_SIDE,
         kImportedPc,
         {"fileserver", "plotter"},
         ID_VIEW_MAIL_SIDE,
         kImportedMail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopEditor();
        WriteBytes(DataFile(), kBook);
        StartEditor();
        Run(c.side);
        m_fileDialogs.QueuePath(Source());
        Run(ID_FILE_IMPORT);
        ExpectBoxes({});
        EXPECT_EQ(Column(0), c.names);
        EXPECT_EQ(Column(2), c.addresses);
        EXPECT_EQ(m_view->IsDirty(), 1);
        EXPECT_EQ(ApplyState(), 0u);

        Run(ID_FILE_APPLY);
        ExpectBoxes({});
        const QByteArray book = ReadBytes(DataFile());
        EXPECT_EQ(book, JoinedCopies());
        for (const char* name : {",Carl,", ",Dora,", ",Plans,", ",Archive,"}) {
            EXPECT_TRUE(book.contains(name)) << name;
        }
        for (const char* name : {",Anna,", ",Scans,"}) {
            EXPECT_FALSE(book.contains(name)) << "the import does not merge: " << name;
        }
        EXPECT_EQ(ApplyState(), MF_GRAYED);

        Run(c.otherSide);
        EXPECT_EQ(Column(0), c.otherNames);
    }
}

TEST_F(ImportTest, FileThatCannotBeSplitLeavesTheBookShown) {
    ASSERT_TRUE(QDir().mkdir(TempFolder() + QStringLiteral("/folder")));
    const QString sources[] = {
        TempFolder() + QStringLiteral("/missing/other.dat"),
        TempFolder() + QStringLiteral("/folder"),
    };
    m_view->OnColumnClick(2);
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        const std::string oldMail = m_view->MailWorkPath();
        const std::string oldPc = m_view->PcWorkPath();
        const std::vector<std::string> names = Column(0);
        const QStringList folderBefore = QDir(ProductFolder(6)).entryList(QDir::Files);

        m_fileDialogs.QueuePath(source);
        m_boxes.QueueAnswer(framework::IDOK);
        Run(ID_FILE_IMPORT);
        ExpectBoxes({1100});
        EXPECT_EQ(Column(0), names);
        EXPECT_EQ(m_view->SortColumn(), 2);
        EXPECT_EQ(m_view->MailWorkPath(), oldMail);
        EXPECT_EQ(m_view->PcWorkPath(), oldPc);
        EXPECT_EQ(QDir(ProductFolder(6)).entryList(QDir::Files), folderBefore)
            << "no working copy is left behind";
        EXPECT_EQ(m_view->IsDirty(), 0);
        EXPECT_EQ(ApplyState(), MF_GRAYED);
    }

    // The rows keep keys of their own: a row added afterwards takes none of theirs.
    AddMailRow("Zoe", "003");
    std::set<std::uint32_t> keys;
    for (int row = 0; row < m_view->List().GetItemCount(); ++row) {
        keys.insert(m_view->List().GetItemData(row));
    }
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(m_view->List().GetItemCount()));
}

TEST_F(ImportTest, CancelledOpenDialogChangesNothing) {
    const std::string oldMail = m_view->MailWorkPath();
    m_fileDialogs.QueueCancel();
    Run(ID_FILE_IMPORT);
    ExpectBoxes({});
    EXPECT_EQ(Column(0), kOwnNames);
    EXPECT_EQ(m_view->MailWorkPath(), oldMail);
    EXPECT_EQ(m_view->IsDirty(), 0);
}

}  // namespace
}  // namespace filetest
