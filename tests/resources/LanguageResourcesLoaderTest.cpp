#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/LanguageResources.h"
#include "resources/LanguageResourcesTestSupport.h"

namespace {

using platform::LanguageResources;
using platform::ResourceTexts;
using platform::ResourceTextsRead;

template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

struct ParseCase {
    const char* name;
    QByteArray input;
    qsizetype keys;
    bool complete;
    qsizetype faultLine;
    std::vector<std::pair<const char*, const char*>> texts;  // expected; nullptr value: absent
};

TEST(ResourceTextsParse, ReadsLinesEscapesAndStopsAtTheFirstFault) {
    const ParseCase cases[] = {
        {"plain lines, comments and blanks",
         Bytes("# comment\n\n   \na=1\n  # indented comment\nb/c=two\n"),
         2,
         true,
         0,
         {{"a", "1"}, {"b/c", "two"}}},
        {"CR LF, byte order mark, no final line break",
         Bytes("\xEF\xBB\xBFk=v\r\nl=w"),
         2,
         true,
         0,
         {{"k", "v"}, {"l", "w"}}},
        {"escapes", Bytes("m=a\\tb\\nc\\\\d\\\\n\n"), 1, true, 0, {{"m", "a\tb\nc\\d\\n"}}},
        {"blanks around the key go, the value stands as written",
         Bytes("  key.one \t=  x = y  \n"),
         1,
         true,
         0,
         {{"key.one", "  x = y  "}}},
        {"empty value and a key given twice",
         Bytes("e=\nd=first\nd=second\n"),
         3,
         true,
         0,
         {{"e", ""}, {"d", "second"}}},
        {"UTF-8 text",
         Bytes("j=\xE5\xA4\x89\xE6\x9B\xB4(&S)\\tCtrl+S\n"),
         1,
         true,
         0,
         {{"j", "変更(&S)\tCtrl+S"}}},
        {"unknown escape",
         Bytes("a=1\nb=x\\qy\nc=3\n"),
         1,
         false,
         2,
         {{"a", "1"}, {"b", nullptr}, {"c", nullptr}}},
        {"backslash at the end", Bytes("a=1\nb=x\\\n"), 1, false, 2, {{"b", nullptr}}},
        {"line without '='", Bytes("a=1\njust words\nc=3\n"), 1, false, 2, {{"c", nullptr}}},
        {"empty key", Bytes("=v\n"), 0, false, 1, {}},
        {"blank inside the key", Bytes("a b=v\n"), 0, false, 1, {}},
        {"non-ASCII key", Bytes("k\xC3\xA9=v\n"), 0, false, 1, {}},
        {"bad UTF-8 in a value", Bytes("a=1\nb=\xE5\xA4\nc=3\n"), 1, false, 2, {{"b", nullptr}}},
        {"NUL byte", Bytes("a=1\nb=x\0y\n"), 1, false, 2, {{"b", nullptr}}},
        {"lone CR inside a line", Bytes("a=1\rb=2\n"), 0, false, 1, {{"a", nullptr}}},
        {"empty input", QByteArray(), 0, true, 0, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceTexts texts;
        const ResourceTextsRead read = platform::ParseResourceTexts(c.input, texts);
        EXPECT_EQ(read.keys, c.keys);
        EXPECT_EQ(read.complete, c.complete);
        EXPECT_EQ(read.faultLine, c.faultLine);
        for (const auto& [key, value] : c.texts) {
            if (value == nullptr) {
                EXPECT_FALSE(texts.contains(QString::fromUtf8(key))) << key;
            } else {
                EXPECT_EQ(texts.value(QString::fromUtf8(key)), QString::fromUtf8(value)) << key;
            }
        }
    }
}

TEST(ResourceTextsParse, CapsLineLengthFileSizeAndKeyCount) {
    {
        SCOPED_TRACE("a line over the limit");
        QByteArray input = "a=1\nb=" + QByteArray(platform::kMaxResourceLineBytes, 'x') + "\n";
        ResourceTexts texts;
        const ResourceTextsRead read = platform::ParseResourceTexts(input, texts);
        EXPECT_FALSE(read.complete);
        EXPECT_EQ(read.faultLine, 2);
        EXPECT_EQ(texts.size(), 1);
    }
    {
        SCOPED_TRACE("input over the size limit: whole lines before the cut are kept");
        QByteArray input;
        int lines = 0;
        while (input.size() <= platform::kMaxResourceFileBytes + 100) {
            input += "k" + QByteArray::number(lines++) + "=" + QByteArray(90, 'v') + "\n";
        }
        ResourceTexts texts;
        const ResourceTextsRead read = platform::ParseResourceTexts(input, texts);
        EXPECT_FALSE(read.complete);
        EXPECT_EQ(read.faultLine, read.keys + 1);
        EXPECT_GT(read.keys, 10000);
        EXPECT_LT(read.keys, lines);
        EXPECT_TRUE(texts.contains("k0"));
        EXPECT_FALSE(texts.contains("k" + QString::number(lines - 1)));
        for (const QString& value : texts) {
            ASSERT_EQ(value.size(), 90);  // no line was taken half
        }
    }
    {
        SCOPED_TRACE("more keys than allowed");
        QByteArray input;
        for (qsizetype i = 0; i <= platform::kMaxResourceKeys; ++i) {
            input += "k" + QByteArray::number(i) + "=\n";
        }
        ResourceTexts texts;
        const ResourceTextsRead read = platform::ParseResourceTexts(input, texts);
        EXPECT_FALSE(read.complete);
        EXPECT_EQ(read.keys, platform::kMaxResourceKeys);
        EXPECT_EQ(read.faultLine, platform::kMaxResourceKeys + 1);
    }
}

class LanguageResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const ResourceTextsRead read = m_resources.LoadBase(
            Bytes("menu/128/0=\xEF\xBE\x8C\xEF\xBD\xA7\xEF\xBD\xB2\xEF\xBE\x99(&F)\n"  // ﾌｧｲﾙ(&F)
                  "command/57603=base apply\\tCtrl+S\n"
                  "dialog/130/title=base title\n"
                  "dialog/130/1002=base name\n"
                  "dialog/130/2=base cancel\n"
                  "dialog/130/1=base ok\n"
                  "string/101=PAGE\n"));
        ASSERT_TRUE(read.complete);
    }

    QString WriteLanguageFile(const QByteArray& bytes) {
        const QString path = m_dir.filePath(QString::fromLatin1(platform::kLanguageFileName));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
    LanguageResources m_resources;
};

TEST_F(LanguageResourcesTest, BaseAloneServesEveryTextAndMissingKeysAreEmpty) {
    EXPECT_FALSE(m_resources.HasLanguageFile());
    EXPECT_EQ(m_resources.Text("menu/128/0"), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
    EXPECT_EQ(m_resources.CommandText(57603), "base apply\tCtrl+S");
    EXPECT_EQ(m_resources.DialogTitle(130), "base title");
    EXPECT_EQ(m_resources.ControlText(130, 1002), "base name");
    EXPECT_EQ(m_resources.StringText(101), "PAGE");
    EXPECT_TRUE(m_resources.Text("dialog/999/title").isEmpty());
    EXPECT_FALSE(m_resources.Contains("dialog/999/title"));
    EXPECT_EQ(m_resources.ControlIds(130), (QList<int>{1, 2, 1002}));
    EXPECT_TRUE(m_resources.ControlIds(131).isEmpty());
}

TEST_F(LanguageResourcesTest, LanguageFileReplacesWhatItHoldsAndKeepsTheRest) {
    WriteLanguageFile(
        Bytes("# English\n"
              "menu/128/0=&File\n"
              "dialog/130/1002=\n"
              "dialog/130/1009=Registration no.\n"));
    ResourceTextsRead read;
    ASSERT_TRUE(m_resources.LoadLanguageFileFrom(m_dir.path(), &read));
    EXPECT_TRUE(read.complete);
    EXPECT_TRUE(m_resources.HasLanguageFile());
    EXPECT_EQ(m_resources.Text("menu/128/0"), "&File");
    EXPECT_EQ(m_resources.ControlText(130, 1002), "");  // given empty: stays empty
    EXPECT_EQ(m_resources.CommandText(57603), "base apply\tCtrl+S");
    EXPECT_EQ(m_resources.DialogTitle(130), "base title");
    // A key only the language file has is served too, and joins the dialog's controls.
    EXPECT_EQ(m_resources.ControlText(130, 1009), "Registration no.");
    EXPECT_EQ(m_resources.ControlIds(130), (QList<int>{1, 2, 1002, 1009}));
}

TEST_F(LanguageResourcesTest, MissingOrUnusableLanguageFileLeavesTheBase) {
    WriteLanguageFile("menu/128/0=&File\n");
    ASSERT_TRUE(m_resources.LoadLanguageFileFrom(m_dir.path()));

    // Loading again where there is no file drops the earlier language texts.
    QTemporaryDir empty;
    ResourceTextsRead read;
    read.keys = 99;
    EXPECT_FALSE(m_resources.LoadLanguageFileFrom(empty.path(), &read));
    EXPECT_FALSE(m_resources.HasLanguageFile());
    EXPECT_EQ(read.keys, 0);
    EXPECT_EQ(m_resources.Text("menu/128/0"), QString::fromUtf8("ﾌｧｲﾙ(&F)"));

    // A folder named brevLC, and a named pipe that no one writes (which must not block).
    ASSERT_TRUE(QDir(empty.path()).mkdir("brevLC"));
    EXPECT_FALSE(m_resources.LoadLanguageFileFrom(empty.path()));
    QTemporaryDir pipeDir;
    const QString pipe = pipeDir.filePath("brevLC");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(m_resources.LoadLanguageFile(pipe));
    EXPECT_FALSE(m_resources.LoadLanguageFile(QString()));
    EXPECT_EQ(m_resources.Text("menu/128/0"), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
}

TEST_F(LanguageResourcesTest, DamagedLanguageFileIsReadUpToTheDamage) {
    struct Damage {
        const char* name;
        QByteArray bytes;
        bool appliesFirstLine;
    };
    QByteArray binary(64 * 1024, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<char>((i * 7919 + 13) % 256);
    }
    QByteArray huge = "dialog/130/title=huge\n";
    while (huge.size() <= platform::kMaxResourceFileBytes) {
        huge += "command/57603=" + QByteArray(200, 'x') + "\n";
    }
    huge += "menu/128/0=past the end\n";
    const Damage damages[] = {
        {"binary bytes", binary, false},
        {"text, then binary", "dialog/130/title=kept\n" + binary, true},
        {"over the size limit", huge, true},
        {"one endless line", QByteArray(3 * 1024 * 1024, 'a'), false},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        ResourceTextsRead read;
        ASSERT_TRUE(m_resources.LoadLanguageFile(WriteLanguageFile(damage.bytes), &read));
        EXPECT_TRUE(m_resources.HasLanguageFile());
        EXPECT_FALSE(read.complete);
        EXPECT_GT(read.faultLine, 0);
        EXPECT_EQ(m_resources.DialogTitle(130) != "base title", damage.appliesFirstLine);
        EXPECT_EQ(m_resources.Text("menu/128/0"), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
        EXPECT_EQ(m_resources.ControlText(130, 2), "base cancel");
    }
}

TEST(LanguageResourcesBase, LoadsFromADeviceBytesOrAFile) {
    const QByteArray bytes = "dialog/142/title=from device\n";
    QBuffer buffer;
    buffer.setData(bytes);
    LanguageResources resources;
    EXPECT_TRUE(resources.LoadBase(buffer).complete);
    EXPECT_EQ(resources.DialogTitle(142), "from device");

    // Loading the base again replaces it whole.
    EXPECT_TRUE(resources.LoadBase(QByteArrayView("string/2000=c\n")).complete);
    EXPECT_FALSE(resources.Contains("dialog/142/title"));
    EXPECT_EQ(resources.StringText(2000), "c");

    QBuffer emptyBuffer;
    EXPECT_EQ(resources.LoadBase(emptyBuffer).keys, 0);
    QFile missing(QDir::temp().filePath("brevia-no-such-dir/none"));
    EXPECT_FALSE(resources.LoadBase(missing).complete);

    EXPECT_FALSE(resources.LoadBaseFile("/nonexistent/brevia/texts.txt"));
    EXPECT_TRUE(resources.Keys().isEmpty());
}

}  // namespace
