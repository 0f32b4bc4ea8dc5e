#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include "framework/CodePageLineEdit.h"
#include "framework/ControlText.h"
#include "framework/GuiTestSupport.h"

namespace framework {
namespace {

// Key presses carrying the characters, one code point at a time, as a keyboard delivers them.
void Type(QLineEdit& edit, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = CharUnitsAt(text, i);
        const QString ch = text.mid(i, units);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(&edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(&edit, &release);
        i += units;
    }
}

void Paste(QLineEdit& edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

std::string Bytes(const QLineEdit& edit, std::uint32_t codePage) {
    return ControlTextToBytes(edit.text(), codePage);
}

struct EntryCase {
    const char* name;
    std::uint32_t codePage;
    std::size_t limit;
    QString start;
    QString input;
    bool paste;
    QString expected;
};

TEST(CodePageLineEditTest, TypingAndPastingKeepToTheCodePageAndItsByteLimit) {
    const QString a15(15, u'a');
    const QString a16(16, u'a');
    const EntryCase cases[] = {
        {"16th byte typed", 1252, 16, a15, "b", false, a15 + "b"},
        {"17th byte refused", 1252, 16, a16, "b", false, a16},
        {"double-byte char that would straddle the limit refused", 932, 16, a15, QString("日"),
         false, a15},
        {"double-byte char that ends at the limit", 932, 16, QString(14, u'a'), QString("日"),
         false, QString(14, u'a') + QString("日")},
        {"a single byte still fits after a refused double-byte char", 932, 16, a15, QString("日b"),
         false, a15 + "b"},
        {"half-width katakana is one byte", 932, 16, a15, QString("ｱ"), false, a15 + QString("ｱ")},
        {"1252 lacks kanji", 1252, 0, "", QString("a日b"), false, "ab"},
        {"932 lacks the euro and accented letters", 932, 0, "", QString("€xé¥"), false, "x"},
        {"932 takes backslash and tilde", 932, 16, "", "\\~", false, "\\~"},
        {"paste cut at the limit on a character boundary", 932, 16, QString(11, u'a'),
         QString("日本語"), true, QString(11, u'a') + QString("日本")},
        {"paste that fits exactly", 932, 16, QString(10, u'a'), QString("日本語"), true,
         QString(10, u'a') + QString("日本語")},
        {"paste cut before a character the code page lacks", 1252, 16, "", QString("ab日cd"), true,
         "ab"},
        {"paste into a full field refused", 1252, 16, a16, "xyz", true, a16},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        guitest::ScopedCodePage codePage(c.codePage);
        CodePageLineEdit edit;
        edit.SetByteLimit(c.limit);
        edit.SetTextWhole(c.start);
        edit.end(false);
        if (c.paste) {
            Paste(edit, c.input);
        } else {
            Type(edit, c.input);
        }
        EXPECT_EQ(edit.text(), c.expected);
        if (c.limit != 0) {
            EXPECT_LE(Bytes(edit, c.codePage).size(), c.limit);
        }
    }
}

TEST(CodePageLineEditTest, DigitsOnlyRefusesOtherCharactersTypedOrPasted) {
    guitest::ScopedCodePage codePage(1252);
    CodePageLineEdit edit;
    edit.SetByteLimit(8);
    edit.SetDigitsOnly(true);
    Type(edit, "1a2 -3");
    EXPECT_EQ(edit.text(), "123");
    // A paste is cut before its first character that is no digit.
    Paste(edit, "45x67");
    EXPECT_EQ(edit.text(), "12345");
    Paste(edit, "６7");  // a full-width digit is no digit here
    EXPECT_EQ(edit.text(), "12345");
    Paste(edit, "678901");
    EXPECT_EQ(edit.text(), "12345678");
}

TEST(CodePageLineEditTest, InsertionInTheMiddleCountsTheWholeText) {
    guitest::ScopedCodePage codePage(932);
    CodePageLineEdit edit;
    edit.SetByteLimit(6);
    edit.SetTextWhole(QString("日本a"));  // 5 bytes
    edit.setCursorPosition(1);
    Type(edit, QString("語b"));
    EXPECT_EQ(edit.text(), QString("日b本a"));
}

TEST(CodePageLineEditTest, TextHandedInIsShownWholeAndOnlyShrinks) {
    guitest::ScopedCodePage codePage(1252);
    CodePageLineEdit edit;
    edit.SetByteLimit(16);
    const QString twenty(20, u'n');
    edit.SetTextWhole(twenty);
    EXPECT_EQ(edit.text(), twenty);

    edit.end(false);
    Type(edit, "x");
    EXPECT_EQ(edit.text(), twenty);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QString(19, u'n'));
}

TEST(CodePageLineEditTest, TypingOverASelectionThatCannotFitLeavesTheSelection) {
    guitest::ScopedCodePage codePage(932);
    CodePageLineEdit edit;
    edit.SetByteLimit(4);
    edit.SetTextWhole("abcd");
    edit.setSelection(3, 1);    // "d"
    Type(edit, QString("日"));  // 3 + 2 bytes
    EXPECT_EQ(edit.text(), "abcd");
    edit.setSelection(2, 2);  // "cd"
    Type(edit, QString("日"));
    EXPECT_EQ(edit.text(), QString("ab日"));
}

TEST(CodePageLineEditTest, RefusedKeyKeepsTheUndoHistory) {
    guitest::ScopedCodePage codePage(1252);
    CodePageLineEdit edit;
    edit.SetByteLimit(2);
    Type(edit, "ab");
    Type(edit, "c");
    EXPECT_EQ(edit.text(), "ab");
    edit.undo();
    EXPECT_EQ(edit.text(), "");
}

TEST(CodePageLineEditTest, InputMethodCommitIsCutLikeAPaste) {
    guitest::ScopedCodePage codePage(932);
    CodePageLineEdit edit;
    edit.SetByteLimit(4);
    edit.SetTextWhole("a");
    edit.end(false);
    QInputMethodEvent commit;
    commit.setCommitString(QString("日本"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QString("a日"));
}

TEST(CodePageLineEditTest, PlainSetTextIsHeldToTheRulesLikeAPaste) {
    guitest::ScopedCodePage codePage(1252);
    CodePageLineEdit edit;
    edit.SetByteLimit(3);
    edit.setText("abcdef");
    EXPECT_EQ(edit.text(), "abc");
}

}  // namespace
}  // namespace framework
