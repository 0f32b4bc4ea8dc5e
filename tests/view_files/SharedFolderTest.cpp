// The book's folder is writable by every member of its group: the editor follows nothing that
// someone put in place of its working copies or of the book, and never overwrites unasked a book
// that someone else rewrote while it ran.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ViewFileTest.h"
#include "book/WorkingCopy.h"
#include "framework/CommandIds.h"
#include "framework/MessageBox.h"
#include "platform/AtomicFile.h"

namespace {

using filetest::kBook;
using filetest::kMailCopy;
using filetest::kPcLines;
using filetest::ReadBytes;
using filetest::ViewFileTest;
using filetest::WriteBytes;
using framework::ID_FILE_APPLY;
using framework::ID_FILE_SAVE_AS;

constexpr uid_t kOtherUser = 65534;

const QByteArray kSecret = "only the editor's user may read this\r\n";

class SharedFolderTest : public ViewFileTest {
protected:
    void TearDown() override {
        platform::SetBeforeReplaceHook(nullptr);
        ViewFileTest::TearDown();
    }

    QString Secret() const { return TempFolder() + QStringLiteral("/secret.dat"); }

    // Runs `body` in a child as the other user, a member of the book's group, once the folder is
    // open to that user; its result, or 255 when the child could not become that user.
    static int AsOtherUser(const QString& folder, const std::function<bool()>& body) {
        std::string path = QFile::encodeName(folder).toStdString();
        ::chmod(path.c_str(), 0777);
        for (std::filesystem::path up = std::filesystem::path(path).parent_path();
             up.has_relative_path(); up = up.parent_path()) {
            struct stat info {};
            if (::stat(up.c_str(), &info) == 0 && (info.st_mode & S_IXOTH) == 0) {
                ::chmod(up.c_str(), (info.st_mode & 07777) | S_IXOTH);
            }
        }
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) {
                ::_exit(255);
            }
            ::_exit(body() ? 0 : 1);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
                   ? WEXITSTATUS(status)
                   : -1;
    }

    // Puts a link at `name` that points to `target`, as the other user where the tests can play
    // one, else as the test's own user.
    static void PlantLink(const QString& target, const QString& name) {
        const std::string from = QFile::encodeName(target).toStdString();
        const std::string at = QFile::encodeName(name).toStdString();
        const auto plant = [&] {
            ::unlink(at.c_str());
            return ::symlink(from.c_str(), at.c_str()) == 0;
        };
        if (::geteuid() == 0) {
            ASSERT_EQ(AsOtherUser(QFileInfo(name).path(), plant), 0);
        } else {
            ASSERT_TRUE(plant());
        }
    }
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

// Start-up decided where the book lives; a link put there later is replaced by the book, and the
// file it points to (one only the editor's user may write) keeps what it held.
TEST_F(SharedFolderTest, LinkPutInPlaceOfTheBookAfterStartUpIsReplacedNotWrittenThrough) {
    StartEditor();
    WriteBytes(Secret(), kSecret);
    AddMailRow("Zoe", "003");
    PlantLink(Secret(), DataFile());

    Run(ID_FILE_APPLY);
    ExpectBoxes({});
    EXPECT_EQ(ReadBytes(Secret()), kSecret);
    EXPECT_FALSE(std::filesystem::is_symlink(DataFile().toStdString()));
    EXPECT_TRUE(ReadBytes(DataFile()).contains(",Zoe,"));
    EXPECT_EQ(m_view->IsDirty(), 0);
}

// The same with the link swapped in between the concurrent-change check and the rename: the
// replacement renames into the folder held and never looks the path up again.
TEST_F(SharedFolderTest, LinkSwappedInWhileApplyRunsIsReplacedNotWrittenThrough) {
    StartEditor();
    WriteBytes(Secret(), kSecret);
    AddMailRow("Zoe", "003");
    int swaps = 0;
    platform::SetBeforeReplaceHook([&](const std::string& name) {
        if (name == "address.dat") {
            PlantLink(Secret(), DataFile());
            ++swaps;
        }
    });
    Run(ID_FILE_APPLY);
    platform::SetBeforeReplaceHook(nullptr);
    EXPECT_EQ(swaps, 1);
    ExpectBoxes({});
    EXPECT_EQ(ReadBytes(Secret()), kSecret);
    EXPECT_FALSE(std::filesystem::is_symlink(DataFile().toStdString()));
    EXPECT_TRUE(ReadBytes(DataFile()).contains(",Zoe,"));
}

// A link at the book's name is followed only when it is root's or the user's and stays in the
// folder: a member's link, even to a file of the member's own there, is not read.
TEST_F(SharedFolderTest, BookLinkedByAnotherMemberIsNotRead) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play a second user";
    }
    StopEditor();
    const QString theirs = ProductFolder(6) + QStringLiteral("/theirs.dat");
    WriteBytes(theirs, kBook);
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kOtherUser, kOtherUser), 0);
    ASSERT_TRUE(QFile::remove(DataFile()));
    PlantLink(QStringLiteral("theirs.dat"), DataFile());
    m_boxes.QueueAnswer(framework::IDOK);
    StartEditor();
    ExpectBoxes({1100});
    EXPECT_TRUE(m_view->MailWorkPath().empty());
    EXPECT_EQ(ReadBytes(theirs), kBook);
}

// Save As into a folder others may write: a link at the chosen name is replaced, the file it
// points to is left alone.
TEST_F(SharedFolderTest, SaveAsOntoAPlantedLinkReplacesTheLink) {
    const QString open = TempFolder() + QStringLiteral("/open");
    ASSERT_TRUE(QDir().mkpath(open));
    const QString target = open + QStringLiteral("/saved.dat");
    WriteBytes(Secret(), kSecret);
    PlantLink(Secret(), target);
    m_fileDialogs.QueuePath(target);
    Run(ID_FILE_SAVE_AS);
    ExpectBoxes({});
    EXPECT_EQ(ReadBytes(Secret()), kSecret);
    EXPECT_FALSE(std::filesystem::is_symlink(target.toStdString()));
    EXPECT_EQ(ReadBytes(target), kMailCopy + kPcLines);
}

// A killed editor leaves both working copies; the next start removes its user's copies whose
// process is gone, and nobody else's.
TEST_F(SharedFolderTest, WorkingCopiesOfAKilledEditorAreRemovedAtTheNextStart) {
    StopEditor();
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const QString folder = ProductFolder(6) + QStringLiteral("/");
    const auto copyName = [](book::Side side, pid_t pid, const char* rest) {
        return QString::fromStdString(book::WorkingCopyPrefix(side, pid) + rest);
    };
    const QStringList gone = {copyName(book::Side::Mail, child, "a1b2.tmp"),
                              copyName(book::Side::Pc, child, "c3d4.tmp")};
    const QString live = copyName(book::Side::Mail, ::getppid(), "e5f6.tmp");
    const QString theirs = copyName(book::Side::Pc, child, "g7h8.tmp");
    for (const QString& name : gone + QStringList{live, theirs}) {
        WriteBytes(folder + name, kBook);
    }
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(QFile::encodeName(folder + theirs).constData(), kOtherUser, kOtherUser),
                  0);
    }
    StartEditor();
    ExpectBoxes({});
    for (const QString& name : gone) {
        EXPECT_FALSE(QFile::exists(folder + name)) << name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(folder + live));
    EXPECT_EQ(QFile::exists(folder + theirs), asRoot);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(m_view->MailWorkPath())));
}

}  // namespace
