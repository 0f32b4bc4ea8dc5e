#include <span>

#include "CliProcess.h"

namespace {

struct CheckCase {
    QStringList args;
    QByteArray out;
};

class CheckTest : public CliTest {
protected:
    // Every call succeeds and prints exactly its line, with nothing on stderr.
    void ExpectPrinted(std::span<const CheckCase> cases) const {
        for (const CheckCase& c : cases) {
            SCOPED_TRACE(c.args.join(' ').toStdString());
            const ToolResult result = Run(c.args);
            EXPECT_EQ(result.exitCode, 0) << result.err.constData();
            EXPECT_EQ(result.out, c.out);
            EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
        }
    }
};

TEST_F(CheckTest, PrintsTheRuleResult) {
    const QString ja = "--language=1041";
    const CheckCase cases[] = {
        {{"check", "name", "Front Desk"}, "1\n"},
        {{"check", "name", "a,b"}, "0\n"},
        {{"check", "name", "Tilde~"}, "1\n"},
        {{ja, "check", "name", "Tilde~"}, "0\n"},
        {{ja, "check", "name", "ﾌﾛﾝﾄ"}, "1\n"},
        {{ja, "check", "name", "フロント"}, "0\n"},
        {{ja, "check", "second", "フロント"}, "1\n"},
        {{ja, "check", "second", "フロント(1)"}, "1\n"},
        {{ja, "check", "second", "フロント?"}, "0\n"},
        {{"check", "mail", "a.b-c_d@example.com"}, "1\n"},
        {{"check", "mail", "a!b@example.com"}, "0\n"},
        {{"check", "mail", ""}, "1\n"},
        {{"check", "host", "scan-host_1.local"}, "1\n"},
        {{"check", "host", "scan!host"}, "0\n"},
        {{ja, "check", "katakana", "ｱｲｳ"}, "1\n"},
        {{ja, "check", "katakana", "abc"}, "0\n"},
        {{"check", "ip", "192.168.0.1"}, "1\n"},
        {{"check", "ip", "192.168.0.256"}, "2\n"},
        {{"check", "ip", "1.2.3"}, "0\n"},
        {{"check", "normalize", "plain text"}, "plain text\n"},
        {{ja, "check", "normalize", "A　B"}, "A  B\n"},
        // --codepage alone decides how the text is encoded and split into characters.
        {{"--codepage", "932", "check", "normalize", "A　B"}, "A  B\n"},
        {{"check", "normalize", "Café"}, "Café\n"},
        // A text that looks like an option, after "--".
        {{"check", "name", "--", "--odd"}, "1\n"},
    };
    ExpectPrinted(cases);
}

TEST_F(CheckTest, TakesRawCodePageBytesAsHex) {
    const CheckCase cases[] = {
        {{"--language", "1041", "check", "normalize", "--hex", "8140"}, "  \n"},
        {{"--language", "1041", "check", "normalize", "--hex", "41 81 40 42"}, "A  B\n"},
        {{"--language", "1041", "check", "katakana", "--hex", "b1B2"}, "1\n"},
        {{"--language", "1041", "check", "katakana", "--hex", "A1"}, "0\n"},
        // In 932 the pair is one double-byte character, never the single-byte "@".
        {{"--language", "1041", "check", "mail", "--hex", "8340"}, "0\n"},
        {{"check", "mail", "--hex=4142"}, "1\n"},
        {{"check", "mail", "--hex", "E9"}, "0\n"},
    };
    ExpectPrinted(cases);
}

TEST_F(CheckTest, NormalizeOfUndecodableBytesWarnsOnce) {
    const ToolResult result =
        Run({"--language", "1041", "check", "normalize", "--hex", "41 A0 8140 42"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "A\xEF\xBF\xBD  B\n");
    const QList<QByteArray> lines = result.ErrLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("not valid in code page 932")) << lines[0].constData();
}

TEST_F(CheckTest, RefusesATextTheCodePageCannotHoldAndBadHex) {
    const QStringList refused[] = {
        {"check", "name", "aΩb"},           {"check", "normalize", "A　B"},
        {"check", "name", "--hex", "814"},  {"check", "name", "--hex", "8G"},
        {"check", "name", "--hex", "0x41"}, {"check", "name", "text", "--hex", "41"},
        {"check", "name", "--hex"},         {"check", "name"},
        {"check", "spelling", "text"},      {"check", "name", "text", "--side", "mail"},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ExpectRefused(Run(args));
    }
    // The line names the character that the code page lacks, not the first one of the text.
    const ToolResult omega = Run({"check", "name", "aΩb"});
    EXPECT_TRUE(omega.err.contains("U+03A9")) << omega.err.constData();
}

}  // namespace
