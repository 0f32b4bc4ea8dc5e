#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/MessageCatalogue.h"

namespace {

using platform::MessageCatalogue;

// Byte strings with NULs in them.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

class MessageCatalogueLoaderTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes, const QString& name = "BrevMsg") {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    MessageCatalogue LoadBytes(const QByteArray& bytes) {
        MessageCatalogue catalogue;
        EXPECT_TRUE(catalogue.Load(Write(bytes)));
        return catalogue;
    }

    QTemporaryDir m_dir;
};

TEST_F(MessageCatalogueLoaderTest, NothingToReadLeavesTheCatalogueEmpty) {
    MessageCatalogue catalogue;
    EXPECT_FALSE(catalogue.Load(m_dir.filePath("BrevMsg")));
    EXPECT_FALSE(catalogue.IsLoaded());
    EXPECT_TRUE(catalogue.Text(1005, 1033).isEmpty());
    EXPECT_TRUE(catalogue.Format(1001, 1033, 100).isEmpty());

    // Neither a folder nor a FIFO is a catalogue; the FIFO would block a reader forever.
    EXPECT_FALSE(catalogue.Load(m_dir.path()));
    const QString fifo = m_dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(catalogue.Load(fifo));
}

TEST_F(MessageCatalogueLoaderTest, LoadingAgainReplacesTheOldContents) {
    MessageCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(Write("[1033]\n1005=first\n")));
    EXPECT_TRUE(catalogue.IsLoaded());
    ASSERT_TRUE(catalogue.Load(Write("[1033]\n1006=second\n", "other")));
    EXPECT_TRUE(catalogue.Text(1005, 1033).isEmpty());
    EXPECT_EQ(catalogue.Text(1006, 1033), "second");

    EXPECT_FALSE(catalogue.Load(m_dir.filePath("missing")));
    EXPECT_FALSE(catalogue.IsLoaded());
    EXPECT_TRUE(catalogue.Text(1006, 1033).isEmpty());
}

TEST_F(MessageCatalogueLoaderTest, TextsAreKeyedByNumberAndLanguage) {
    const MessageCatalogue catalogue = LoadBytes(
        "# comment\n"
        "[1033]\n"
        "1005=Please enter a display name.\n"
        "  ; indented comment\n"
        "\n"
        "[ 1041 ]\n"
        "1005=表示名称が入力されていません。\n"
        "1006=表示名称が長すぎます。\n"
        "[1033]\n"
        "1005=Replaced.\n");
    EXPECT_EQ(catalogue.Text(1005, 1033), "Replaced.");
    EXPECT_EQ(catalogue.Text(1005, 1041), QString::fromUtf8("表示名称が入力されていません。"));
    EXPECT_TRUE(catalogue.Text(1006, 1033).isEmpty()) << "number missing in that language";
    EXPECT_TRUE(catalogue.Text(9999, 1041).isEmpty()) << "number missing everywhere";
    EXPECT_TRUE(catalogue.Text(1005, 1031).isEmpty()) << "language missing";
}

TEST_F(MessageCatalogueLoaderTest, EscapesAndBlanksInTexts) {
    struct Case {
        const char* line;
        QString text;  // empty: the line is skipped
    };
    const Case cases[] = {
        {R"(1=two\nlines)", "two\nlines"},
        {R"(2=C:\\dir\\)", "C:\\dir\\"},
        {R"(3=\\n is not a break)", "\\n is not a break"},
        {R"(4=tab\there)", "tab\there"},
        {"5 =   blanks around   ", "blanks around"},
        {R"(6=\sfilter\s)", " filter "},
        {"7=a=b", "a=b"},
        {R"(8=unknown \q escape)", ""},
        {R"(9=lone backslash\)", ""},
        {"10=", ""},
    };
    QByteArray file = "[1033]\n";
    for (const Case& c : cases) {
        file += QByteArray(c.line) + '\n';
    }
    const MessageCatalogue catalogue = LoadBytes(file);
    quint32 number = 1;
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue.Text(number++, 1033), c.text) << c.line;
    }
}

TEST_F(MessageCatalogueLoaderTest, FormatFillsInsertsTheWayTheMessageFormatterDoes) {
    struct Case {
        const char* text;
        QStringList inserts;
        QString expected;
    };
    const QStringList ten = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    const Case cases[] = {
        {"No more than %1 entries.", {"100"}, "No more than 100 entries."},
        {"%2 before %1", {"x", "y"}, "y before x"},
        {"%1!d! members", {"30"}, "30 members"},
        {"100%% sure", {}, "100% sure"},
        {"%%1 stays", {"x"}, "%1 stays"},
        {"missing [%2]", {"x"}, "missing []"},
        {"none [%1]", {}, "none []"},
        {"%10|%1", ten, "j|a"},
        {"line%nbreak", {}, "line\nbreak"},
        {"kept%0 cut", {}, "kept"},
        {"trailing %", {}, "trailing %"},
        {"%1", {"%2"}, "%2"},
    };
    QByteArray file = "[1033]\n";
    quint32 number = 1;
    for (const Case& c : cases) {
        file += QByteArray::number(number++) + '=' + c.text + '\n';
    }
    const MessageCatalogue catalogue = LoadBytes(file);
    number = 1;
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue.Format(number, 1033, c.inserts), c.expected) << c.text;
        // The plain lookup passes inserts through untouched.
        EXPECT_EQ(catalogue.Text(number, 1033), QString::fromUtf8(c.text)) << c.text;
        ++number;
    }
}

TEST_F(MessageCatalogueLoaderTest, NumberFormTakesOneThirtyTwoBitInsert) {
    const MessageCatalogue catalogue =
        LoadBytes("[1033]\n1001=Full at %1.\n1002=Group full at %1%%.\n");
    EXPECT_EQ(catalogue.Format(1001, 1033, 100), "Full at 100.");
    EXPECT_EQ(catalogue.Format(1002, 1033, 30), "Group full at 30%.");
    EXPECT_EQ(catalogue.Format(1001, 1033, 4294967295u), "Full at 4294967295.");
}

TEST_F(MessageCatalogueLoaderTest, DamagedFileIsReadAsFarAsItIsWellFormed) {
    QByteArray file = "\xEF\xBB\xBF[1033]\r\n1=crlf line\r\n";
    file += Bytes("\x00\x01\xFF\xFE garbage\x00=\x80\n");
    file += "2=after garbage\n";
    file += "3=bad utf-8 \xC3\x28 here\n";
    file += Bytes("4=nul \0 inside\n");
    file += "5=" + QByteArray(MessageCatalogue::kMaxLineBytes, 'x') + "\n";
    file += "6=after the long line\n";
    file += "13=" + QByteArray(MessageCatalogue::kMaxLineBytes - 3, 'y') + "\n";
    file += "no equals sign\n";
    file += "x7=not a number\n";
    file += "4294967296=too big\n";
    file += "4294967295=largest number\n";
    file += "[abc]\n8=under a bad header\n";
    file += "[70000]\n9=under an id that is no language\n";
    file += "[1031\n10=under an unclosed header\n";
    file += "[1041]\n11=after a good header\n";
    file += "12=truncated";  // no line end

    const MessageCatalogue catalogue = LoadBytes(file);
    const QString expected[] = {"crlf line", "after garbage", "", "", "", "after the long line"};
    for (quint32 number = 1; number <= 6; ++number) {
        EXPECT_EQ(catalogue.Text(number, 1033), expected[number - 1]) << number;
    }
    EXPECT_EQ(catalogue.Text(13, 1033).size(), MessageCatalogue::kMaxLineBytes - 3)
        << "a line of exactly the longest length is read";
    EXPECT_EQ(catalogue.Text(4294967295u, 1033), "largest number");
    EXPECT_TRUE(catalogue.Text(0, 1033).isEmpty());
    for (quint32 language : {0u, 1031u, 1033u, 70000u, 4464u}) {
        for (quint32 number = 8; number <= 10; ++number) {
            EXPECT_TRUE(catalogue.Text(number, language).isEmpty()) << number << " " << language;
        }
    }
    EXPECT_EQ(catalogue.Text(11, 1041), "after a good header");
    EXPECT_EQ(catalogue.Text(12, 1041), "truncated");
}

TEST_F(MessageCatalogueLoaderTest, LastLineCutInsideAnEscapeOrCharacterIsDropped) {
    const MessageCatalogue cutEscape = LoadBytes("[1033]\n1=kept\n2=cut \\");
    EXPECT_EQ(cutEscape.Text(1, 1033), "kept");
    EXPECT_TRUE(cutEscape.Text(2, 1033).isEmpty());

    // The first two bytes of a three-byte character.
    const MessageCatalogue cutCharacter = LoadBytes("[1041]\n1=kept\n2=cut \xE3\x81");
    EXPECT_EQ(cutCharacter.Text(1, 1041), "kept");
    EXPECT_TRUE(cutCharacter.Text(2, 1041).isEmpty());
}

TEST_F(MessageCatalogueLoaderTest, OnlyTheFirstPartOfAHugeFileIsRead) {
    QByteArray file = "[1033]\n1=first\n";
    // Comments up to four bytes before the limit, so that the next line straddles it.
    const QByteArray filler = "# " + QByteArray(97, '-') + "\n";
    while (MessageCatalogue::kMaxFileBytes - 4 - file.size() >= 2 * filler.size()) {
        file += filler;
    }
    file += "#" + QByteArray(MessageCatalogue::kMaxFileBytes - 4 - file.size() - 2, '-') + "\n";
    ASSERT_EQ(file.size(), MessageCatalogue::kMaxFileBytes - 4);
    file += "2=straddles the end of what is read\n3=past it\n";
    const MessageCatalogue catalogue = LoadBytes(file);
    EXPECT_EQ(catalogue.Text(1, 1033), "first");
    EXPECT_TRUE(catalogue.Text(2, 1033).isEmpty());
    EXPECT_TRUE(catalogue.Text(3, 1033).isEmpty());

    // Random-looking bytes with no line end at all: nothing to read, and no crash.
    QByteArray noise(3 * MessageCatalogue::kMaxFileBytes, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 131 + 7) % 251);
    }
    noise.replace('\n', '\x01');
    const MessageCatalogue noisy = LoadBytes(noise);
    EXPECT_TRUE(noisy.IsLoaded());
    EXPECT_TRUE(noisy.Text(1, 1033).isEmpty());
}

}  // namespace
