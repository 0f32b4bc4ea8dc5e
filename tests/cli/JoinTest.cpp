#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

#include "CliProcess.h"

namespace {

const QByteArray kMailCopy =
    "// This is Halvorn Brevia Utility Data.\r\n"
    "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby\r\n"
    "\r\n"
    "[MAIL_ADDR]=3,12,Sales Team,Weekly list\r\n"
    "[MAIL_ADDR_GM]=4,12,Front Desk,desk@example.com,\r\n";

// Written by hand: LF line ends and no end on the last line.
const QByteArray kPcCopy =
    "// This is Halvorn Brevia Utility Data.\n"
    "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor\n"
    "\n"
    "[PC_ADDR]=5,30,Archive Group,86420975,Nightly\n"
    "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3";

// The mail copy as it is, then the PC copy's lines after its header, each with CR LF.
const QByteArray kJoined = kMailCopy +
                           "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor\r\n"
                           "\r\n"
                           "[PC_ADDR]=5,30,Archive Group,86420975,Nightly\r\n"
                           "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3\r\n";

class JoinTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        m_mail = TempPath("mail.tmp");
        m_pc = TempPath("pc.tmp");
        WriteBytes(m_mail, kMailCopy);
        WriteBytes(m_pc, kPcCopy);
    }

    QString m_mail;
    QString m_pc;
};

TEST_F(JoinTest, WritesTheDataFileApplyMakes) {
    const QString out = TempPath("address.dat");
    struct Case {
        const char* what;
        QByteArray before;  // empty: no file
        int mode;           // of the file before, or -1
        int expectedMode;
    } const cases[] = {
        {"new file", {}, -1, 0664},
        // A longer file leaves nothing behind; its mode is kept.
        {"longer file", QByteArray(20000, 'x'), 0640, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(out);
        if (!c.before.isEmpty()) {
            WriteBytes(out, c.before);
            ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), c.mode), 0);
        }
        const ToolResult result = Run({"join", m_mail, m_pc, out});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
        EXPECT_EQ(ReadBytes(out), kJoined);
        EXPECT_EQ(ModeOf(out), c.expectedMode);
    }
    EXPECT_EQ(ReadBytes(m_mail), kMailCopy);
    EXPECT_EQ(ReadBytes(m_pc), kPcCopy);
    EXPECT_EQ(QDir(m_temp.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"address.dat", "mail.tmp", "pc.tmp"}));
}

TEST_F(JoinTest, SplitThenJoinGivesTheBookBackInTheJoinedOrder) {
    // The shared folder holds the working copies the split makes.
    ASSERT_TRUE(QDir().mkpath(TempPath("shared/Halvorn/Brevia")));
    const QString book = TempPath("book.dat");
    WriteBytes(book,
               "// This is Halvorn Brevia Utility Data.\r\n"
               "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor\r\n"
               "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby\r\n");
    ASSERT_EQ(Run({"split", book, m_mail, m_pc}).exitCode, 0);
    const QString out = TempPath("joined.dat");
    ASSERT_EQ(Run({"join", m_mail, m_pc, out}).exitCode, 0);
    EXPECT_EQ(ReadBytes(out),
              "// This is Halvorn Brevia Utility Data.\r\n"
              "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby\r\n"
              "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor\r\n");
}

TEST_F(JoinTest, AMailFileWithoutItsLastLineEndKeepsThePcLinesApart) {
    WriteBytes(m_mail, "// This is Halvorn Brevia Utility Data.\r\n[MAIL_ADDR]=1,1,Ann,a@x,");
    WriteBytes(m_pc, "// This is Halvorn Brevia Utility Data.\r\n[PC_ADDR]=2,2,Pc,host,3,\r\n");
    const QString out = TempPath("joined.dat");
    ASSERT_EQ(Run({"join", m_mail, m_pc, out}).exitCode, 0);
    EXPECT_EQ(ReadBytes(out), QByteArray("// This is Halvorn Brevia Utility Data.\r\n"
                                         "[MAIL_ADDR]=1,1,Ann,a@x,\r\n"
                                         "[PC_ADDR]=2,2,Pc,host,3,\r\n"));
}

// Copies without a byte are the two sides of an empty book: the book is its header, as Apply
// writes an empty book, never a file without one.
TEST_F(JoinTest, EmptyCopiesJoinIntoTheHeaderOfTheEdition) {
    const struct {
        const char* language;
        QByteArray mail;
        QByteArray pc;
        QByteArray joined;
    } cases[] = {
        {"1033", "", "", "// This is Halvorn Brevia Utility Data.\r\n"},
        {"1041", "", "", "// This is Halvorn Brevia Utility Data.(v103)\r\n[VERSION]=103\r\n"},
        {"1033", "", kPcCopy,
         "// This is Halvorn Brevia Utility Data.\r\n"
         "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor\r\n"
         "\r\n"
         "[PC_ADDR]=5,30,Archive Group,86420975,Nightly\r\n"
         "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3\r\n"},
        {"1033", kMailCopy, "", kMailCopy},
    };
    const QString out = TempPath("joined.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.mail.size()) + "/" +
                     std::to_string(c.pc.size()));
        WriteBytes(m_mail, c.mail);
        WriteBytes(m_pc, c.pc);
        const ToolResult result = Run({"--language", c.language, "join", m_mail, m_pc, out});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(ReadBytes(out), c.joined);
        EXPECT_EQ(ReadBytes(m_mail), c.mail);
    }
}

TEST_F(JoinTest, RefusesMissingInputsAndCreatesNothing) {
    ASSERT_TRUE(QDir().mkdir(TempPath("folder")));
    const QString missing = TempPath("missing.tmp");
    const QString out = TempPath("out.dat");
    const QStringList refused[] = {
        {"join", missing, m_pc, out},
        {"join", m_mail, missing, out},
        {"join", TempPath("folder"), m_pc, out},
        {"join", m_mail, m_pc},
        {"join", m_mail, m_pc, out, TempPath("more.dat")},
        {"join", m_mail, m_pc, out, "--side", "mail"},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ExpectRefused(Run(args));
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(JoinTest, FailsWithOneLineWhenTheFileCannotBeWritten) {
    ASSERT_TRUE(QDir().mkpath(TempPath("folder/inside")));
    const QString targets[] = {TempPath("folder"), TempPath("missing/out.dat")};
    for (const QString& out : targets) {
        SCOPED_TRACE(out.toStdString());
        const ToolResult result = Run({"join", m_mail, m_pc, out});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_EQ(result.ErrLines().size(), 1) << result.err.constData();
        EXPECT_FALSE(result.err.contains("86420975")) << "the group's password stays private";
    }
    EXPECT_TRUE(QFileInfo(TempPath("folder/inside")).isDir());
    EXPECT_FALSE(QFileInfo::exists(TempPath("missing")));
}

}  // namespace
