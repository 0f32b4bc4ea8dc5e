#include <sys/stat.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ViewFileTest.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/MessageBox.h"
#include "support/EntryFixtures.h"

namespace filetest {
namespace {

using framework::ID_FILE_APPLY;
using framework::ID_FILE_SAVE_AS;
using framework::ID_VIEW_MAIL_SIDE;
using framework::ID_VIEW_PC_SIDE;
using framework::MF_GRAYED;

class ApplyTest : public ViewFileTest {};

TEST_F(ApplyTest, JoinsTheMailCopyAndThePcCopyWithoutItsHeader) {
    m_view->SetDirty(1);
    Run(ID_FILE_APPLY);
    ExpectBoxes({});
    EXPECT_EQ(ReadBytes(DataFile()), kMailCopy + kPcLines);

    // The rows shown are stored first, whichever side they are.
    AddMailRow("Zoe", "003");
    Run(ID_VIEW_PC_SIDE);
    m_view->AddRecord(testsupport::PcEntry("Prints", 4, "printpc", 5, "added"));
    m_view->SetDirty(1);
    Run(ID_FILE_APPLY);
    ExpectBoxes({});
    const QByteArray book = ReadBytes(DataFile());
    EXPECT_EQ(book, JoinedCopies());
    EXPECT_TRUE(book.contains("\r\n[MAIL_ADDR]=1,3,Zoe,Zoe@example.net,added\r\n"));
    EXPECT_TRUE(book.contains("\r\n[PC_ADDR]=2,4,Prints,printpc,5,added\r\n"));
    EXPECT_EQ(book.count("// This is Halvorn Brevia Utility Data."), 1);
    EXPECT_EQ(m_view->IsDirty(), 0);
}

TEST_F(ApplyTest, ApplyItemIsEnabledExactlyWhileChangesAreUnapplied) {
    const QString saved = TempFolder() + QStringLiteral("/saved.dat");
    EXPECT_EQ(ApplyState(), MF_GRAYED) << "after start-up";

    m_view->SetDirty(1);
    EXPECT_EQ(ApplyState(), 0u) << "after a change";
    Run(ID_FILE_APPLY);
    EXPECT_EQ(ApplyState(), MF_GRAYED) << "after Apply";

    // Save As leaves the mark alone either way.
    m_fileDialogs.QueuePath(saved);
    Run(ID_FILE_SAVE_AS);
    EXPECT_EQ(ApplyState(), MF_GRAYED) << "after Save As of an applied book";
    m_view->SetDirty(1);
    m_fileDialogs.QueuePath(saved);
    Run(ID_FILE_SAVE_AS);
    EXPECT_EQ(ApplyState(), 0u) << "after Save As of a changed book";

    ASSERT_TRUE(QFile::remove(DataFile()));
    ASSERT_TRUE(QDir().mkdir(DataFile()));
    m_boxes.QueueAnswer(framework::IDOK);
    Run(ID_FILE_APPLY);
    ExpectBoxes({1101});
    EXPECT_EQ(ApplyState(), 0u) << "after a failed Apply";
    EXPECT_EQ(m_view->IsDirty(), 1);

    ASSERT_TRUE(QDir().rmdir(DataFile()));
    Run(ID_FILE_APPLY);
    ExpectBoxes({});
    EXPECT_EQ(ApplyState(), MF_GRAYED) << "after Apply once the file can be written";
    EXPECT_EQ(ReadBytes(DataFile()), kMailCopy + kPcLines);
}

TEST_F(ApplyTest, FailedApplyLeavesTheFileAsItWasAndTheBookChanged) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        std::function<void()> expectUntouched;
    };
    const QString folder = ProductFolder(6);
    const QString moved = folder + QStringLiteral(".away");
    const Case cases[] = {
        {"the PC working copy cannot be read",
         // Put back as the same file: a copy replaced by another file is never read again.
         [&] {
             const QString pc = QString::fromStdString(m_view->PcWorkPath());
             ASSERT_TRUE(QFile::rename(pc, pc + QStringLiteral(".away")));
             ASSERT_TRUE(QDir().mkdir(pc));
         },
         [&] {
             const QString pc = QString::fromStdString(m_view->PcWorkPath());
             ASSERT_TRUE(QDir().rmdir(pc));
             ASSERT_TRUE(QFile::rename(pc + QStringLiteral(".away"), pc));
         },
         [&] { EXPECT_EQ(ReadBytes(DataFile()), kBook); }},
        {"the data file is a folder",
         [&] {
             ASSERT_TRUE(QFile::remove(DataFile()));
             ASSERT_TRUE(QDir().mkpath(DataFile() + QStringLiteral("/inside")));
         },
         [&] { ASSERT_TRUE(QDir(DataFile()).removeRecursively()); },
         [&] { EXPECT_TRUE(QFileInfo(DataFile() + QStringLiteral("/inside")).isDir()); }},
        // The working copies live elsewhere then (TMP), so only the book's folder is gone.
        {"the data file's folder is missing", [&] { ASSERT_TRUE(QDir().rename(folder, moved)); },
         [&] { ASSERT_TRUE(QDir().rename(moved, folder)); },
         [&] {
             EXPECT_FALSE(QFileInfo::exists(folder));
             EXPECT_EQ(ReadBytes(moved + QStringLiteral("/address.dat")), kBook);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopEditor();
        WriteBytes(DataFile(), kBook);
        ScopedEnvironment tmp("TMP", TempFolder().toStdString());
        StartEditor();
        AddMailRow("Zoe", "003");
        c.breakIt();
        m_boxes.QueueAnswer(framework::IDOK);
        Run(ID_FILE_APPLY);
        ExpectBoxes({1101});
        c.expectUntouched();
        EXPECT_EQ(m_view->IsDirty(), 1);
        EXPECT_EQ(ApplyState(), 0u);

        // The working copies still hold the changes: the next Apply writes them.
        c.mendIt();
        Run(ID_FILE_APPLY);
        ExpectBoxes({});
        EXPECT_EQ(ReadBytes(DataFile()), JoinedCopies());
        EXPECT_TRUE(ReadBytes(DataFile()).contains(",Zoe,"));
        EXPECT_EQ(m_view->IsDirty(), 0);
    }
}

TEST_F(ApplyTest, RowsThatCannotBeStoredAreNeitherAppliedNorSaved) {
    AddMailRow("Zoe", "003");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(m_view->MailWorkPath())));
    m_boxes.QueueAnswer(framework::IDOK);
    Run(ID_FILE_APPLY);
    ExpectBoxes({1102});
    EXPECT_EQ(ReadBytes(DataFile()), kBook);
    EXPECT_EQ(m_view->IsDirty(), 1);
    EXPECT_EQ(ApplyState(), 0u);

    m_boxes.QueueAnswer(framework::IDOK);
    Run(ID_FILE_SAVE_AS);
    ExpectBoxes({1102});
    EXPECT_TRUE(m_fileDialogs.Shown().empty()) << "no file is asked for";
    EXPECT_EQ(m_view->IsDirty(), 1);
}

TEST_F(ApplyTest, MissingDataFileIsWritten) {
    // On version 4 nothing makes the shared file again before the join itself writes it.
    for (int osVersion : {6, 4}) {
        SCOPED_TRACE(osVersion);
        StopEditor();
        WriteBytes(ProductFolder(osVersion) + QStringLiteral("/address.dat"), kBook);
        ScopedEnvironment tmp("TMP", TempFolder().toStdString());
        StartEditor(osVersion);
        ASSERT_TRUE(QFile::remove(DataFile()));
        m_view->SetDirty(1);
        Run(ID_FILE_APPLY);
        ExpectBoxes({});
        EXPECT_EQ(ReadBytes(DataFile()), kMailCopy + kPcLines);
        EXPECT_EQ(ModeOf(DataFile()) & (S_IWGRP | S_IWOTH), S_IWGRP);
        EXPECT_EQ(m_view->IsDirty(), 0);
    }
}

TEST_F(ApplyTest, AllUsersDocumentsBookStaysGroupWritableAndNeverWorldWritable) {
    struct Case {
        const char* what;
        int mode;  // -1: the book is gone by the time of Apply
        int expected;
    } const cases[] = {
        {"world-writable book", 0666, 0664},
        {"owner-only book", 0600, 0660},
        {"no book", -1, 0664},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopEditor();
        const QString book = ProductFolder(5) + QStringLiteral("/address.dat");
        WriteBytes(book, kBook);
        ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), c.mode >= 0 ? c.mode : 0644), 0);
        StartEditor(5);
        ASSERT_EQ(DataFile(), book);
        if (c.mode < 0) {
            ASSERT_TRUE(QFile::remove(book));
        }
        m_view->SetDirty(1);
        Run(ID_FILE_APPLY);
        ExpectBoxes({});
        EXPECT_EQ(ReadBytes(book), kMailCopy + kPcLines);
        EXPECT_EQ(ModeOf(book), c.expected);
    }
}

}  // namespace
}  // namespace filetest
