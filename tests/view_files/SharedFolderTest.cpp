// The book's folder is writable by every member of its group: the editor follows nothing that
// someone put in place of its working copies or of the book, and never overwrites unasked a book
// that someone else rewrote while it ran.
#include <unistd.h>

#include <filesystem>

#include <QFile>

#include "ViewFileTest.h"
#include "framework/CommandIds.h"
#include "framework/MessageBox.h"

namespace {

using filetest::kBook;
using filetest::kMailCopy;
using filetest::kPcLines;
using filetest::ReadBytes;
using filetest::ViewFileTest;
using filetest::WriteBytes;
using framework::ID_FILE_APPLY;

const QByteArray kSecret = "only the editor's user may read this\r\n";

class SharedFolderTest : public ViewFileTest {
protected:
    QString Secret() const { return TempFolder() + QStringLiteral("/secret.dat"); }
};

TEST_F(SharedFolderTest, WorkingCopyReplacedByALinkIsNeverWrittenThrough) {
    StartEditor();
    WriteBytes(Secret(), kSecret);
    const std::string mail = m_view->MailWorkPath();
    ASSERT_EQ(::unlink(mail.c_str()), 0);
    std::filesystem::create_symlink(Secret().toStdString(), mail);

    AddMailRow("Zoe", "003");
    m_boxes.QueueAnswer(framework::IDOK);
    Run(ID_FILE_APPLY);
    ExpectBoxes({1102});
    EXPECT_EQ(ReadBytes(Secret()), kSecret);
    EXPECT_TRUE(std::filesystem::is_symlink(mail));
    EXPECT_EQ(ReadBytes(DataFile()), kBook);
    EXPECT_EQ(m_view->IsDirty(), 1);
}

TEST_F(SharedFolderTest, BookLinkedOutOfItsFolderIsNotRead) {
    StopEditor();
    WriteBytes(Secret(), kSecret);
    ASSERT_TRUE(QFile::remove(DataFile()));
    std::filesystem::create_symlink(Secret().toStdString(), DataFile().toStdString());
    m_boxes.QueueAnswer(framework::IDOK);
    StartEditor();
    ExpectBoxes({1100});
    EXPECT_EQ(ReadBytes(Secret()), kSecret);
    EXPECT_TRUE(m_view->MailWorkPath().empty());
    EXPECT_TRUE(m_view->PcWorkPath().empty());
}

TEST_F(SharedFolderTest, BookChangedByAnotherIsReplacedOnlyWhenTheOperatorSaysSo) {
    StartEditor();
    AddMailRow("Zoe", "003");
    const QByteArray theirs = kBook + "[MAIL_ADDR]=1,9,Theirs,theirs@example.com,\r\n";
    WriteBytes(DataFile(), theirs);

    // No: their book stays, and so do the changes shown.
    m_boxes.QueueAnswer(framework::IDNO);
    Run(ID_FILE_APPLY);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    const auto& question = m_boxes.Shown().front();
    EXPECT_EQ(question.text, m_frame->GetMessageText(1103));
    EXPECT_FALSE(question.text.isEmpty());
    EXPECT_EQ(question.caption, m_frame->GetMessageText(215));
    EXPECT_EQ(question.flags, framework::MB_YESNO | framework::MB_ICONQUESTION);
    m_boxes.ClearShown();
    EXPECT_EQ(ReadBytes(DataFile()), theirs);
    EXPECT_EQ(m_view->IsDirty(), 1);

    // Yes: the book shown replaces theirs; the next Apply has nothing to ask.
    m_boxes.QueueAnswer(framework::IDYES);
    Run(ID_FILE_APPLY);
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    m_boxes.ClearShown();
    EXPECT_TRUE(ReadBytes(DataFile()).contains(",Zoe,"));
    EXPECT_EQ(m_view->IsDirty(), 0);
    m_view->SetDirty(1);
    Run(ID_FILE_APPLY);
    ExpectBoxes({});
}

}  // namespace
