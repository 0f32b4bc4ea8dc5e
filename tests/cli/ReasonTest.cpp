// A refused input or output is named with the system's reason, not by its path alone, so that an
// administrator tells a missing file from one the user may not read or write.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include "CliProcess.h"

namespace {

using ReasonTest = CliTest;

TEST_F(ReasonTest, InputThatCannotBeReadIsNamedWithTheReason) {
    ASSERT_TRUE(QDir(m_temp.path()).mkdir("folder"));
    struct Case {
        QStringList args;
        QString path;
        const char* reason;
    };
    const QString missing = TempPath("missing.dat");
    const QString folder = TempPath("folder");
    const Case cases[] = {
        {{"dump", missing}, missing, "No such file or directory"},
        {{"dump", folder}, folder, "Is a directory"},
        {{"split", folder, TempPath("m"), TempPath("p")}, folder, "Is a directory"},
        {{"rewrite", missing, TempPath("out.dat")}, missing, "No such file or directory"},
        {{"join", missing, missing, TempPath("out.dat")}, missing, "No such file or directory"},
        {{"export", missing, "--side", "mail"}, missing, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err,
                  "brevia-book: cannot read \"" + c.path.toUtf8() + "\": " + c.reason + "\n");
    }
}

// Another user, outside the book's group, may neither read the book nor write beside it.
TEST_F(ReasonTest, AnotherUserIsToldPermissionDenied) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play a second user";
    }
    ASSERT_EQ(::chmod(m_temp.path().toLocal8Bit().constData(), 0755), 0);
    const QString book = TempPath("book.dat");
    WriteBytes(book, ReadBytes(Fixture("book1033.dat")));
    ASSERT_EQ(::chmod(book.toLocal8Bit().constData(), 0600), 0);
    ToolResult result = RunAs(65534, {"dump", book});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              "brevia-book: cannot read \"" + book.toUtf8() + "\": Permission denied\n");

    // Readable, in a folder the user may not write: the output cannot be made beside it.
    ASSERT_EQ(::chmod(book.toLocal8Bit().constData(), 0644), 0);
    const QString out = TempPath("out.dat");
    WriteBytes(out, "old\r\n");
    ASSERT_EQ(::chmod(out.toLocal8Bit().constData(), 0666), 0);
    result = RunAs(65534, {"rewrite", book, out});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "brevia-book: cannot write \"" + out.toUtf8() + "\": Permission denied\n");
    EXPECT_EQ(ReadBytes(out), "old\r\n");
}

}  // namespace
