#include <cstdlib>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CliProcess.h"
#include "support/ScopedEnvironment.h"

namespace {

const QByteArray kBook =
    "// This is Halvorn Brevia Utility Data.\r\n"
    "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby\r\n"
    "\r\n"
    "[MAIL_ADDR]=3,12,Sales Team,Weekly list\r\n"
    "[MAIL_ADDR_GM]=4,12,Front Desk,desk@example.com,\r\n"
    "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor\n"
    "\n"
    "[PC_ADDR]=5,30,Archive Group,86420975,Nightly\n"
    "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3\n"
    "[pc_addr]=2,22,Lower Share,scanpc02,4,x";

const QByteArray kMailCopy =
    "// This is Halvorn Brevia Utility Data.\r\n"
    "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby\r\n"
    "[MAIL_ADDR]=3,12,Sales Team,Weekly list\r\n"
    "[MAIL_ADDR_GM]=4,12,Front Desk,desk@example.com,\r\n";

const QByteArray kPcCopy =
    "// This is Halvorn Brevia Utility Data.\r\n"
    "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor\r\n"
    "[PC_ADDR]=5,30,Archive Group,86420975,Nightly\r\n"
    "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3\r\n"
    "[pc_addr]=2,22,Lower Share,scanpc02,4,x\r\n";

// The tool runs with the environment of this process, so TMP is set here.
class SplitTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        m_input = TempPath("address.dat");
        WriteBytes(m_input, kBook);
    }

    // The folder the tool's working copies go to on the default system.
    QString MakeSharedFolder() const {
        const QString folder = TempPath("shared/Halvorn/Brevia");
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    static QStringList Entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString m_input;
    testsupport::ScopedEnvironment m_tmp{"TMP", std::nullopt};
};

TEST_F(SplitTest, WritesBothWorkingCopiesAndLeavesNoneBehind) {
    const QString shared = MakeSharedFolder();
    QTemporaryDir otherFileSystem("/dev/shm/brevia-split-XXXXXX");
    struct Case {
        const char* what;
        QString tmp;  // empty: TMP unset
        QString copies;
    } const cases[] = {
        {"copies in the shared folder", {}, shared},
        {"copies in TMP", TempPath("tmp"), TempPath("tmp")},
        // /dev/shm is a file system of its own on most machines: the move then has to copy.
        {"copies on another file system", otherFileSystem.path(), otherFileSystem.path()},
    };
    ASSERT_TRUE(QDir().mkpath(TempPath("tmp")));
    const QString mailOut = TempPath("mail.dat");
    const QString pcOut = TempPath("pc.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.copies.isEmpty() || !QFileInfo(c.copies).isDir()) {
            continue;  // no /dev/shm here
        }
        if (c.tmp.isEmpty()) {
            ::unsetenv("TMP");
        } else {
            ::setenv("TMP", QFile::encodeName(c.tmp).constData(), 1);
        }
        // One target new, one replaced.
        QFile::remove(mailOut);
        WriteBytes(pcOut, QByteArray(4000, 'x'));
        const ToolResult result = Run({"split", m_input, mailOut, pcOut});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
        EXPECT_EQ(ReadBytes(mailOut), kMailCopy);
        EXPECT_EQ(ReadBytes(pcOut), kPcCopy);
        // The targets are the copies themselves, which hold the PC groups' passwords.
        EXPECT_EQ(ModeOf(mailOut), 0600);
        EXPECT_EQ(ModeOf(pcOut), 0600);
        EXPECT_EQ(Entries(c.copies), QStringList{}) << Entries(c.copies).join(' ').toStdString();
        EXPECT_EQ(ReadBytes(m_input), kBook);
    }
    // The shared book is neither read nor made: the input is the file named.
    EXPECT_FALSE(QFileInfo::exists(shared + "/address.dat"));
}

TEST_F(SplitTest, RefusesAMissingOrUnreadableInputAndCreatesNothing) {
    MakeSharedFolder();
    ASSERT_TRUE(QDir().mkdir(TempPath("folder")));
    const QString mailOut = TempPath("mail.dat");
    const QString pcOut = TempPath("pc.dat");
    const QStringList refused[] = {
        {"split", TempPath("missing.dat"), mailOut, pcOut},
        {"split", TempPath("folder"), mailOut, pcOut},
        {"split", m_input, mailOut},
        {"split", m_input, mailOut, pcOut, TempPath("more.dat")},
        {"split", m_input, mailOut, pcOut, "--side", "mail"},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ExpectRefused(Run(args));
    }
    EXPECT_FALSE(QFileInfo::exists(TempPath("missing.dat")));
    EXPECT_FALSE(QFileInfo::exists(mailOut));
    EXPECT_FALSE(QFileInfo::exists(pcOut));
    EXPECT_EQ(Entries(TempPath("shared/Halvorn/Brevia")), QStringList{});
}

TEST_F(SplitTest, FailsWithOneLineWhenACopyCannotBeWritten) {
    ASSERT_TRUE(QDir().mkdir(TempPath("folder")));
    const QString mailOut = TempPath("mail.dat");
    const QString pcOut = TempPath("pc.dat");
    struct Case {
        const char* what;
        QString mailOut;
        QString pcOut;
    } const cases[] = {
        {"mail target in a missing folder", TempPath("missing/mail.dat"), pcOut},
        {"PC target is a folder", mailOut, TempPath("folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(TempPath("shared")).removeRecursively();
        MakeSharedFolder();
        const ToolResult result = Run({"split", m_input, c.mailOut, c.pcOut});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_EQ(result.ErrLines().size(), 1) << result.err.constData();
        EXPECT_FALSE(result.err.contains("86420975"));
        EXPECT_EQ(Entries(TempPath("shared/Halvorn/Brevia")), QStringList{});
        EXPECT_FALSE(QFileInfo::exists(c.pcOut) && QFileInfo(c.pcOut).isFile());
    }
    EXPECT_FALSE(QFileInfo::exists(TempPath("missing")));
    EXPECT_TRUE(QFileInfo(TempPath("folder")).isDir());
    EXPECT_EQ(ReadBytes(m_input), kBook);
}

}  // namespace
