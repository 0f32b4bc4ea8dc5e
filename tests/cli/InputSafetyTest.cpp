// The tool reads its inputs and writes only the outputs it was given: never an input, never the
// machine's shared folder, and never an empty book in place of a full one.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "CliProcess.h"

namespace {

const QByteArray kBook =
    "// This is Halvorn Brevia Utility Data.\r\n"
    "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby\r\n"
    "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor\r\n";

class InputSafetyTest : public CliTest {
protected:
    QString SharedFolder() const { return TempPath("shared/Halvorn/Brevia"); }
    QStringList SharedEntries() const {
        return QDir(SharedFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(InputSafetyTest, EmptyInputStaysEmptyAndTheSharedBookIsNotMade) {
    ASSERT_TRUE(QDir().mkpath(SharedFolder()));
    const QString input = TempPath("empty.dat");
    const QStringList commands[] = {
        {"dump", input},
        {"rewrite", input, TempPath("out.dat")},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.front().toStdString());
        WriteBytes(input, QByteArray());
        const ToolResult result = Run(command);
        EXPECT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(ReadBytes(input), QByteArray());
        EXPECT_EQ(SharedEntries(), QStringList{});
    }
}

// An output that is an input, by its own name or through a link, is refused before anything is
// read or written; so are two outputs of one name.
TEST_F(InputSafetyTest, AnOutputThatIsAnInputIsRefused) {
    const QString book = TempPath("address.dat");
    const QString other = TempPath("other.dat");
    const QString link = TempPath("link.dat");
    WriteBytes(book, kBook);
    WriteBytes(other, kBook);
    ASSERT_EQ(::symlink(QFile::encodeName(book).constData(), QFile::encodeName(link).constData()),
              0);
    const QStringList refused[] = {
        {"rewrite", book, book},
        {"rewrite", book, link},
        {"join", book, other, book},
        {"join", book, other, other},
        {"join", book, other, link},
        {"split", book, book, TempPath("pc.dat")},
        {"split", book, TempPath("mail.dat"), book},
        {"split", book, TempPath("same.dat"), TempPath("same.dat")},
        {"split", book, TempPath("same.dat"), TempPath("./same.dat")},
        {"export", book, "--side", "mail", "--out", book},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolResult result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << result.err.constData();
        EXPECT_EQ(result.ErrLines().size(), 1) << result.err.constData();
        EXPECT_EQ(ReadBytes(book), kBook);
        EXPECT_EQ(ReadBytes(other), kBook);
    }
    EXPECT_EQ(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"address.dat", "link.dat", "other.dat"}));
}

TEST_F(InputSafetyTest, SplitNeedsNoSharedFolderAndLeavesNothingBesideItsOutputs) {
    const QString input = TempPath("address.dat");
    WriteBytes(input, kBook);
    ASSERT_TRUE(QDir().mkpath(TempPath("out")));
    const ToolResult result =
        Run({"split", input, TempPath("out/mail.dat"), TempPath("out/pc.dat")});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(ReadBytes(TempPath("out/mail.dat")).contains("Front Desk"));
    EXPECT_TRUE(ReadBytes(TempPath("out/pc.dat")).contains("Scan Share"));
    EXPECT_EQ(QDir(TempPath("out")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"mail.dat", "pc.dat"}));
    EXPECT_FALSE(QFileInfo::exists(TempPath("shared")));
    EXPECT_EQ(ReadBytes(input), kBook);
}

// An old Mac tool ends every line with CR alone; such a book must not come out empty.
TEST_F(InputSafetyTest, BookWithCrLineEndsIsRewrittenWhole) {
    QByteArray crBook = kBook;
    crBook.replace("\r\n", "\r");
    const QString input = TempPath("mac.dat");
    WriteBytes(input, crBook);
    const ToolResult result = Run({"rewrite", input, TempPath("out.dat")});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(ReadBytes(TempPath("out.dat")), kBook);
    EXPECT_EQ(ReadBytes(input), crBook);
}

// Counting used to open the input for writing; a book the user may only read counted 0 entries
// and was rewritten as an empty book with exit 0.
TEST_F(InputSafetyTest, BookTheUserMayOnlyReadIsRewrittenWhole) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play a second user";
    }
    constexpr unsigned kOtherUser = 65534;
    ASSERT_EQ(::chmod(QFile::encodeName(m_temp.path()).constData(), 0755), 0);
    const QString input = TempPath("address.dat");
    WriteBytes(input, kBook);
    ASSERT_EQ(::chmod(QFile::encodeName(input).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkpath(TempPath("out")));
    ASSERT_EQ(::chown(QFile::encodeName(TempPath("out")).constData(), kOtherUser, kOtherUser), 0);

    const ToolResult result = RunAs(kOtherUser, {"rewrite", input, TempPath("out/book.dat")});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(ReadBytes(TempPath("out/book.dat")), kBook);
    EXPECT_EQ(ReadBytes(input), kBook);
}

// An output in a folder others may write can be a link by the time the tool runs: every command
// replaces the name, leaves the file the link pointed to as it was, and nothing beside the output.
TEST_F(InputSafetyTest, OutputThatIsALinkIsReplacedNotWrittenThrough) {
    const QString input = TempPath("address.dat");
    WriteBytes(input, kBook);
    const QString mail = TempPath("mail.dat");
    const QString pc = TempPath("pc.dat");
    ASSERT_EQ(Run({"split", input, mail, pc}).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(TempPath("private")));
    ASSERT_TRUE(QDir().mkpath(TempPath("out")));
    const QString secret = TempPath("private/profile");
    const QByteArray kSecret = "only the user's own lines\n";
    const QString out = TempPath("out/book.dat");
    const QString out2 = TempPath("out/pc.dat");
    const QStringList commands[] = {
        {"rewrite", input, out},
        {"join", mail, pc, out},
        {"split", input, out, out2},
        {"export", input, "--side", "mail", "--out", out},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.front().toStdString());
        WriteBytes(secret, kSecret);
        for (const QString& name : {out, out2}) {
            QFile::remove(name);
            ASSERT_TRUE(QFile::link(secret, name));
        }
        const ToolResult result = Run(command);
        EXPECT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(ReadBytes(secret), kSecret);
        EXPECT_FALSE(QFileInfo(out).isSymLink());
        EXPECT_TRUE(ReadBytes(out).contains("Front Desk"));
        QStringList expected = {"book.dat", "pc.dat"};
        EXPECT_EQ(
            QDir(TempPath("out"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            expected);
    }
}

}  // namespace
