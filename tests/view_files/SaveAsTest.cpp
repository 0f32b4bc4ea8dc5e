#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ViewFileTest.h"
#include "framework/CommandIds.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "platform/ProcessLocale.h"

namespace filetest {
namespace {

using framework::ID_FILE_SAVE_AS;

class SaveAsTest : public ViewFileTest {
protected:
    QString Target() const { return TempFolder() + QStringLiteral("/saved.dat"); }
};

TEST_F(SaveAsTest, AsksForADataFileAndReplacesItWithTheJoinedBook) {
    struct Case {
        std::uint32_t languageId;
        QString filter;  // the catalogue's name stays out in Traditional Chinese
        int dirty;
    } const cases[] = {
        {platform::kLanguageEnglish, QStringLiteral("Address book files (*.dat)|*.dat|"), 1},
        {platform::kLanguageEnglish, QStringLiteral("Address book files (*.dat)|*.dat|"), 0},
        {platform::kLanguageTChinese, QStringLiteral("(*.dat)|*.dat|"), 1},
    };
    std::size_t dialogs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        SCOPED_TRACE(c.dirty);
        m_frame->Context().languageId = c.languageId;
        m_view->SetDirty(c.dirty);
        // A longer file of another kind: nothing of it may stay.
        WriteBytes(Target(), QByteArray(5000, 'x') + "\n[MAIL_ADDR]=1,9,Old,old@example.com,\n");
        m_fileDialogs.QueuePath(Target());
        Run(ID_FILE_SAVE_AS);

        ExpectBoxes({});
        ASSERT_EQ(m_fileDialogs.Shown().size(), ++dialogs);
        const framework::FileDialogRequest& request = m_fileDialogs.Shown().back().request;
        EXPECT_EQ(request.kind, framework::FileDialogKind::Save);
        EXPECT_EQ(request.filter, c.filter);
        EXPECT_EQ(request.defaultName, QStringLiteral("*.dat"));
        EXPECT_EQ(request.flags, framework::OFN_HIDEREADONLY | framework::OFN_OVERWRITEPROMPT);

        EXPECT_EQ(ReadBytes(Target()), kMailCopy + kPcLines);
        EXPECT_EQ(ReadBytes(DataFile()), kBook) << "the shared book waits for Apply";
        EXPECT_EQ(m_view->IsDirty(), c.dirty);
    }
    m_frame->Context().languageId = platform::kLanguageEnglish;
}

TEST_F(SaveAsTest, StoresTheRowsShownBeforeWriting) {
    AddMailRow("Zoe", "003");
    m_fileDialogs.QueuePath(Target());
    Run(ID_FILE_SAVE_AS);
    ExpectBoxes({});
    EXPECT_EQ(ReadBytes(Target()), JoinedCopies());
    EXPECT_TRUE(ReadBytes(Target()).contains("\r\n[MAIL_ADDR]=1,3,Zoe,Zoe@example.net,added\r\n"));
    EXPECT_EQ(m_view->IsDirty(), 1);
}

TEST_F(SaveAsTest, CancelledDialogWritesNothing) {
    m_view->SetDirty(1);
    m_fileDialogs.QueueCancel();
    Run(ID_FILE_SAVE_AS);
    ExpectBoxes({});
    EXPECT_EQ(QDir(TempFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{});
    EXPECT_EQ(ReadBytes(DataFile()), kBook);
    EXPECT_EQ(m_view->IsDirty(), 1);
}

TEST_F(SaveAsTest, FileThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(QDir().mkpath(TempFolder() + QStringLiteral("/folder/inside")));
    const QString targets[] = {
        TempFolder() + QStringLiteral("/folder"),
        TempFolder() + QStringLiteral("/missing/saved.dat"),
    };
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        m_view->SetDirty(1);
        m_fileDialogs.QueuePath(target);
        m_boxes.QueueAnswer(framework::IDOK);
        Run(ID_FILE_SAVE_AS);
        ExpectBoxes({1101});
        EXPECT_EQ(m_view->IsDirty(), 1);
    }
    EXPECT_TRUE(QFileInfo(TempFolder() + QStringLiteral("/folder/inside")).isDir());
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + QStringLiteral("/missing")));
}

}  // namespace
}  // namespace filetest
