#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include "CliProcess.h"

namespace {

class RewriteTest : public CliTest {};

TEST_F(RewriteTest, WritesTheWritersBytesIntoANewOrAnExistingTarget) {
    const QByteArray expected = ReadBytes(Fixture("book1033.rewritten.dat"));
    const QString created = TempPath("new.dat");
    const QString existing = TempPath("old.dat");
    WriteBytes(existing, QByteArray(4000, 'x'));
    for (const QString& out : {created, existing}) {
        SCOPED_TRACE(out.toStdString());
        const ToolResult result = Run({"rewrite", Fixture("book1033.dat"), out});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_EQ(ReadBytes(out), expected);
    }
}

TEST_F(RewriteTest, BooksInTheWritersFormComeBackUnchanged) {
    struct Case {
        QStringList options;
        QString path;
    };
    const Case cases[] = {
        {{"--language", "1041"}, Fixture("book1041.dat")},
        {{}, Fixture("book1033.rewritten.dat")},
        {{}, BREVIA_DEMO_BOOK},
        {{"--language", "1041"}, BREVIA_DEMO_DIR "/address.ja.dat"},
        {{"--language", "1028"}, BREVIA_DEMO_DIR "/address.zh_TW.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString out = TempPath("out.dat");
        QFile::remove(out);
        const ToolResult result = Run(c.options + QStringList{"rewrite", c.path, out});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(ReadBytes(out), ReadBytes(c.path));
    }
}

// Each edition's demo book, read in its language: every kind, groups with members, names the
// editors accept and, in the Japanese edition, a second name everywhere.
TEST_F(RewriteTest, DemoBooksHoldEveryKindWithMembersInTheirEdition) {
    struct Case {
        QString language;
        QString path;
    } const cases[] = {
        {"1033", BREVIA_DEMO_BOOK},
        {"1041", BREVIA_DEMO_DIR "/address.ja.dat"},
        {"1028", BREVIA_DEMO_DIR "/address.zh_TW.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const bool japanese = c.language == "1041";
        const QStringList language{"--language", c.language};
        const ToolResult result = Run(language + QStringList{"dump", c.path, "--passwords"});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
        EXPECT_EQ(ReadBytes(c.path).contains("\r\n[VERSION]=103\r\n"), japanese);
        const QJsonObject json = QJsonDocument::fromJson(result.out).object();
        QMap<int, int> kinds;
        QStringList names;
        QStringList secondNames;
        for (const QJsonValue& entry : json["entries"].toArray()) {
            ++kinds[entry["kind"].toInt()];
            names << entry["name"].toString();
            secondNames << entry["name2"].toString();
        }
        for (const QJsonValue& group : json["groups"].toArray()) {
            for (const QJsonValue& member : group["members"].toArray()) {
                secondNames << member["name2"].toString();
            }
        }
        EXPECT_GE(kinds[1], 2);
        EXPECT_GE(kinds[2], 2);
        EXPECT_EQ(kinds[3], 1);
        EXPECT_EQ(kinds[5], 1);
        for (const QString& name : names) {
            EXPECT_FALSE(name.contains(QChar::ReplacementCharacter)) << name.toStdString();
            EXPECT_EQ(Run(language + QStringList{"check", "name", name}).out, "1\n")
                << name.toStdString();
        }
        for (const QString& name2 : secondNames) {
            EXPECT_EQ(name2.isEmpty(), !japanese) << name2.toStdString();
            if (japanese) {
                EXPECT_EQ(Run(language + QStringList{"check", "second", name2}).out, "1\n")
                    << name2.toStdString();
            }
        }
        for (const QJsonValue& group : json["groups"].toArray()) {
            EXPECT_GE(group["memberCount"].toInt(), 2);
            const QString password = group["password"].toString();
            if (group["kind"].toInt() == 5) {
                EXPECT_TRUE(!password.isEmpty() && password.size() <= 8 &&
                            std::all_of(password.begin(), password.end(),
                                        [](QChar ch) { return ch.isDigit(); }))
                    << "a password of up to 8 digits";
            }
        }
    }
}

TEST_F(RewriteTest, ReportsTheWritersMessageWithoutThePassword) {
    const QString in = TempPath("odd.dat");
    WriteBytes(in,
               "// header\r\n"
               "[MAIL_ADDR]=9,40,Odd,x@example.com,Note\r\n"
               "[PC_ADDR]=5,30,Vault,86420975,Nightly\r\n"
               "[PC_ADDR_GM]=6,30,Scan Share,scanhost,3\r\n");
    const QString out = TempPath("odd.out");
    const ToolResult result = Run({"rewrite", in, out});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(result.ErrLines(), QList<QByteArray>{"Error: Unsupported Addr Type"});
    EXPECT_FALSE(result.err.contains("86420975"));
    // The writer writes such an entry without key and kind, and the rest as usual.
    EXPECT_EQ(ReadBytes(out),
              "// This is Halvorn Brevia Utility Data.\r\n"
              ",40,Odd,,x@example.com\r\n"
              "\r\n"
              "[PC_ADDR]=5,30,Vault,86420975,Nightly\r\n"
              "[PC_ADDR_GM]=6,30,Scan Share,scanhost,3\r\n");
}

TEST_F(RewriteTest, FailsWithOneLineWhenTheTargetCannotBeWritten) {
    ASSERT_TRUE(QDir(m_temp.path()).mkdir("folder"));
    const QString targets[] = {TempPath("folder"), TempPath("missing/out.dat")};
    for (const QString& out : targets) {
        SCOPED_TRACE(out.toStdString());
        const ToolResult result = Run({"rewrite", Fixture("book1033.dat"), out});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.ErrLines().size(), 1) << result.err.constData();
        EXPECT_FALSE(result.err.contains("86420975"));
    }
    EXPECT_TRUE(QFileInfo(TempPath("folder")).isDir());
    EXPECT_FALSE(QFileInfo::exists(TempPath("missing")));
}

}  // namespace
