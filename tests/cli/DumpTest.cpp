#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CliProcess.h"

namespace {

QJsonObject ParseJson(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " in: " << bytes.constData();
    EXPECT_TRUE(doc.isObject());
    return doc.object();
}

std::string Show(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

class DumpTest : public CliTest {};

TEST_F(DumpTest, PrintsEntriesInFileOrderAndGroupsWithTheirSlots) {
    const ToolResult result = Run({"dump", Fixture("book1033.dat"), "--passwords"});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
    EXPECT_FALSE(result.out.contains('\r'));
    EXPECT_TRUE(result.out.endsWith('\n'));

    const QJsonObject expected = ParseJson(ReadBytes(Fixture("book1033.json")));
    const QJsonObject actual = ParseJson(result.out);
    EXPECT_EQ(actual, expected) << Show(actual);
}

TEST_F(DumpTest, ReadsSecondNamesInTheJapaneseEditionWhereverTheOptionsStand) {
    const QJsonObject expected = ParseJson(ReadBytes(Fixture("book1041.json")));
    const QStringList placements[] = {
        {"--language", "1041", "dump", Fixture("book1041.dat"), "--passwords"},
        {"dump", "--passwords", Fixture("book1041.dat"), "--language=1041"},
        {"dump", "--language", "1041", "--codepage", "932", "--passwords", Fixture("book1041.dat")},
    };
    for (const QStringList& args : placements) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolResult result = Run(args);
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
        const QJsonObject actual = ParseJson(result.out);
        EXPECT_EQ(actual, expected) << Show(actual);
    }
}

struct SideCase {
    const char* side;
    QList<int> entryRegNos;
    // Member lines are read for every side, so the table also holds the other side's groups,
    // made by their member lines (kinds 4 and 6, no password).
    QList<int> groupKinds;
};

TEST_F(DumpTest, SideFiltersTheEntriesButNotTheMemberLines) {
    const SideCase cases[] = {
        {"mail", {8, 7, 12}, {3, 6}},
        {"pc", {21, 22, 30}, {4, 5}},
        {"all", {8, 7, 12, 21, 22, 30}, {3, 5}},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.side);
        const ToolResult result = Run({"dump", Fixture("book1033.dat"), "--side", c.side});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        const QJsonObject json = ParseJson(result.out);
        QList<int> regNos;
        for (const QJsonValue& entry : json["entries"].toArray()) {
            regNos.append(entry["regNo"].toInt());
        }
        EXPECT_EQ(regNos, c.entryRegNos);
        QList<int> kinds;
        for (const QJsonValue& group : json["groups"].toArray()) {
            kinds.append(group["kind"].toInt());
            EXPECT_EQ(group["members"].toArray().size(), 2);
        }
        EXPECT_EQ(kinds, c.groupKinds);
    }
}

TEST_F(DumpTest, ShowsUndecodableBytesAsReplacementWithOneWarningThatHoldsNoPassword) {
    const ToolResult result =
        Run({"--language", "1041", "dump", Fixture("badbytes1041.dat"), "--passwords"});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    const QJsonObject json = ParseJson(result.out);
    const QJsonArray entries = json["entries"].toArray();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]["name"].toString(), QString::fromUtf8("Bad\uFFFDName"));
    EXPECT_EQ(entries[2]["password"].toString(), QString::fromUtf8("8642\uFFFD"));
    // A bad field must not spoil the clean ones after it.
    EXPECT_EQ(entries[0]["address"].toString(), "desk@example.com");
    EXPECT_EQ(entries[1]["name"].toString(), "Good");
    EXPECT_EQ(entries[1]["name2"].toString(), QString::fromUtf8("ｸﾞｯﾄﾞ"));
    const QJsonArray groups = json["groups"].toArray();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]["password"].toString(), QString::fromUtf8("8642\uFFFD"));
    EXPECT_EQ(groups[0]["members"][0]["name2"].toString(), QString::fromUtf8("スキャン"));

    const QList<QByteArray> lines = result.ErrLines();
    ASSERT_EQ(lines.size(), 1) << result.err.constData();
    EXPECT_TRUE(lines[0].contains("warning:")) << lines[0].constData();
    EXPECT_TRUE(lines[0].contains("not valid in code page 932")) << lines[0].constData();
    EXPECT_FALSE(lines[0].contains("8642")) << lines[0].constData();
}

// Without --passwords the dump is the same but for the passwords, which are left out whole, so
// that neither the output nor a warning about their bytes shows any of them.
TEST_F(DumpTest, LeavesPasswordsOutUnlessAskedFor) {
    const struct {
        const char* language;
        const char* book;
    } cases[] = {{"1033", "book1033"}, {"1041", "book1041"}, {"1041", "badbytes1041"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book);
        const QString path = Fixture(QString(c.book) + ".dat");
        const ToolResult plain = Run({"--language", c.language, "dump", path});
        const ToolResult full = Run({"--language", c.language, "dump", path, "--passwords"});
        ASSERT_EQ(plain.exitCode, 0) << plain.err.constData();
        ASSERT_EQ(full.exitCode, 0) << full.err.constData();
        EXPECT_FALSE(plain.out.contains("\"password\"")) << plain.out.constData();
        EXPECT_FALSE(plain.out.contains("8642")) << plain.out.constData();
        EXPECT_FALSE(plain.err.contains("password")) << plain.err.constData();

        QJsonObject stripped = ParseJson(full.out);
        for (const char* array : {"entries", "groups"}) {
            QJsonArray items = stripped[array].toArray();
            for (QJsonValueRef item : items) {
                QJsonObject object = item.toObject();
                object.remove("password");
                item = object;
            }
            stripped[array] = items;
        }
        EXPECT_EQ(ParseJson(plain.out), stripped) << Show(ParseJson(plain.out));
    }
    for (const QStringList& args :
         {QStringList{"dump", Fixture("book1033.dat"), "--passwords=yes"},
          QStringList{"dump", Fixture("book1033.dat"), "--passwords", "--passwords"}}) {
        const ToolResult refused = Run(args);
        EXPECT_EQ(refused.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(refused.out.isEmpty());
    }
}

TEST_F(DumpTest, EmptyBookHasEmptyArrays) {
    const QString path = TempPath("empty.dat");
    WriteBytes(path, "// This is Halvorn Brevia Utility Data.\r\n");
    const ToolResult result = Run({"dump", path});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    const QJsonObject json = ParseJson(result.out);
    EXPECT_EQ(json, (QJsonObject{{"entries", QJsonArray()}, {"groups", QJsonArray()}}));
}

struct ByteCase {
    QStringList args;
    const char* expected;  // the dump as the tool has always printed it
    QByteArray err;
};

// The layout is part of the output: scripts compare dumps as text.
TEST_F(DumpTest, PrintsTheFixturesByteForByteAsItAlwaysHas) {
    const ByteCase cases[] = {
        {{"dump", Fixture("book1033.dat"), "--passwords"}, "book1033.dump.json", ""},
        {{"--language", "1041", "dump", Fixture("book1041.dat"), "--passwords"},
         "book1041.dump.json",
         ""},
        {{"--language", "1041", "dump", Fixture("badbytes1041.dat"), "--passwords"},
         "badbytes1041.dump.json",
         "brevia-book: warning: 3 fields hold bytes not valid in code page 932, shown as U+FFFD "
         "(first: name of entry 7)\n"},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.expected);
        const ToolResult result = Run(c.args);
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(result.out, ReadBytes(Fixture(c.expected)));
        EXPECT_EQ(result.err, c.err);
    }
}

}  // namespace
