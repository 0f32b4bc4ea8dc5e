#include <QFileInfo>

#include "CliProcess.h"

namespace {

class UsageTest : public CliTest {};

TEST_F(UsageTest, HelpGoesToStdoutAndNoArgumentsToOneStderrLine) {
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"dump", "--help"}}) {
        const ToolResult help = Run(args);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.err.isEmpty());
        for (const char* command : {"dump", "rewrite", "check", "--language", "--codepage"}) {
            EXPECT_TRUE(help.out.contains(command)) << command;
        }
    }

    const ToolResult none = Run({});
    ExpectRefused(none);
    EXPECT_TRUE(none.err.startsWith("usage: ")) << none.err.constData();
}

TEST_F(UsageTest, RefusesBadCommandLinesWithOneLine) {
    const QString book = Fixture("book1033.dat");
    const QStringList refused[] = {
        {"frobnicate"},
        {"--language", "1041"},
        {"--language", "9999", "dump", book},
        {"--language", "10x", "dump", book},
        {"--language", "-1033", "dump", book},
        {"dump", book, "--language"},
        {"--language", "1033", "--language", "1041", "dump", book},
        {"--codepage", "4711", "dump", book},
        {"--codepage", "", "dump", book},
        {"dump"},
        {"dump", book, book},
        {"dump", book, "--side", "both"},
        {"dump", book, "--verbose"},
        {"rewrite", book},
        {"rewrite", book, TempPath("a"), TempPath("b")},
        {"dump", QString("line\nbreak")},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ExpectRefused(Run(args));
    }
    EXPECT_FALSE(QFileInfo::exists(TempPath("a")));
}

TEST_F(UsageTest, NeverCreatesAMissingInput) {
    const QString missing = TempPath("missing.dat");
    const QString out = TempPath("out.dat");
    const QStringList commands[] = {
        {"dump", missing},
        {"dump", TempPath("")},
        {"rewrite", missing, out},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ExpectRefused(Run(args));
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(out));
}

}  // namespace
