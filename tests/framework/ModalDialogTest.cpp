#include <climits>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "framework/CodePageLineEdit.h"
#include "framework/ControlColors.h"
#include "framework/DlgItemInt.h"
#include "framework/GuiTestSupport.h"
#include "framework/SampleDialog.h"

namespace framework {
namespace {

void Type(QWidget* control, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(control, &press);
    }
}

class ModalDialogTest : public guitest::GuiTest {
protected:
    SampleDialog m_dialog;
};

TEST_F(ModalDialogTest, ControlsCarryTheirIdAsObjectNameAndProperty) {
    auto* number = m_dialog.findChild<QLineEdit*>("id1028");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number, m_dialog.GetDlgItem(1028));
    EXPECT_EQ(number->property("controlId").toInt(), 1028);
    EXPECT_EQ(m_dialog.ControlIdOf(number), 1028);
    EXPECT_EQ(m_dialog.GetDlgItem(4711), nullptr);
    EXPECT_NE(m_dialog.findChild<QWidget*>("id1"), nullptr);  // OK
    EXPECT_NE(m_dialog.findChild<QWidget*>("id2"), nullptr);  // Cancel
}

struct RoundTripCase {
    const char* name;
    std::uint32_t codePage;
    std::string bytes;
    QString shown;
};

TEST_F(ModalDialogTest, TextsCrossAsCodePageBytesBothWays) {
    const RoundTripCase cases[] = {
        {"1252 umlaut", 1252, "M\xFCller", "Müller"},
        {"1252 euro", 1252, "\x80", "€"},
        {"932 kanji", 932, "\x93\xFA\x96\x7B\x8C\xEA", "日本語"},
        {"932 backslash and tilde stay ASCII", 932, "\\~", "\\~"},
        {"932 trail byte 0x5C", 932, "\x95\x5C", "表"},
        {"932 half-width katakana", 932, "\xB1\xB2", "ｱｲ"},
        {"932 lone lead byte shown as U+FFFD", 932, "a\x81", QString("a") + QChar(0xFFFD)},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        guitest::ScopedCodePage codePage(c.codePage);
        for (int id : {1005, 1002}) {  // an edit and a label
            m_dialog.SetDlgItemText(id, std::string_view(c.bytes));
            EXPECT_EQ(m_dialog.GetDlgItemString(id), c.shown);
            EXPECT_EQ(m_dialog.GetDlgItemText(id), c.bytes);
        }
    }
}

TEST_F(ModalDialogTest, TypedTextComesBackInTheCodePage) {
    guitest::ScopedCodePage codePage(932);
    m_dialog.SetDlgItemText(1005, "");
    Type(m_dialog.GetDlgItem(1005), "日本\\~");
    EXPECT_EQ(m_dialog.GetDlgItemText(1005), "\x93\xFA\x96\x7B\\~");
}

TEST_F(ModalDialogTest, ChangedTextThatTheCodePageCannotHoldComesBackWithQuestionMarks) {
    guitest::ScopedCodePage codePage(932);
    m_dialog.SetDlgItemText(1005, "a\x81");
    m_dialog.GetEdit(1005)->end(false);
    Type(m_dialog.GetDlgItem(1005), "b");
    EXPECT_EQ(m_dialog.GetDlgItemText(1005), "a?b");
    // Interface texts set as QString take the same road out.
    m_dialog.SetDlgItemText(1002, QString("Name €"));
    EXPECT_EQ(m_dialog.GetDlgItemText(1002), "Name ?");
}

struct IntCase {
    const char* text;
    bool isSigned;
    bool ok;
    int value;
};

TEST_F(ModalDialogTest, GetDlgItemIntReadsAsWindowsDoes) {
    const IntCase cases[] = {
        {"7", true, true, 7},
        {"007", true, true, 7},
        {"  42  ", true, true, 42},
        {"-5", true, true, -5},
        {"  -5", true, true, -5},
        {"2147483647", true, true, INT_MAX},
        {"-2147483648", true, true, INT_MIN},
        {"4294967295", false, true, -1},  // the UINT result as int
        {"", true, false, 0},
        {"   ", true, false, 0},
        {"-", true, false, 0},
        {"+5", true, false, 0},
        {"- 5", true, false, 0},
        {"-5", false, false, 0},
        {"12a", true, false, 0},
        {"a12", true, false, 0},
        {"1 2", true, false, 0},
        {"\t5", true, false, 0},
        {"2147483648", true, false, 0},
        {"-2147483649", true, false, 0},
        {"4294967296", false, false, 0},
        {"99999999999999999999", false, false, 0},
        {"１２", true, false, 0},  // full-width digits
    };
    guitest::ScopedCodePage codePage(932);
    for (const IntCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" " + (c.isSigned ? "signed" : "unsigned"));
        m_dialog.SetDlgItemText(1028, QString(c.text));
        bool ok = !c.ok;
        EXPECT_EQ(m_dialog.GetDlgItemInt(1028, &ok, c.isSigned), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    bool ok = true;
    EXPECT_EQ(m_dialog.GetDlgItemInt(4711, &ok, true), 0);
    EXPECT_FALSE(ok);
}

TEST_F(ModalDialogTest, SetDlgItemIntWritesSignedAndUnsigned) {
    m_dialog.SetDlgItemInt(1028, -5, true);
    EXPECT_EQ(m_dialog.GetDlgItemText(1028), "-5");
    m_dialog.SetDlgItemInt(1028, -1, false);
    EXPECT_EQ(m_dialog.GetDlgItemText(1028), "4294967295");
}

TEST_F(ModalDialogTest, GotoDlgCtrlFocusesByIdAndSelectsAnEditsText) {
    m_dialog.show();
    m_dialog.SetDlgItemText(1010, "user@example.com");
    m_dialog.GotoDlgCtrl(1010);
    EXPECT_EQ(m_dialog.GetFocusedControlId(), 1010);
    EXPECT_EQ(m_dialog.GetEdit(1010)->selectedText(), "user@example.com");
    m_dialog.GotoDlgCtrl(1005);
    EXPECT_EQ(m_dialog.GetFocusedControlId(), 1005);
    m_dialog.GotoDlgCtrl(4711);  // no such control: the focus stays
    EXPECT_EQ(m_dialog.GetFocusedControlId(), 1005);
}

TEST_F(ModalDialogTest, LimitTextSetsTheEditsByteLimit) {
    guitest::ScopedCodePage codePage(932);
    m_dialog.LimitText(1005, 4);
    m_dialog.SetDlgItemText(1005, "ab");
    m_dialog.GetEdit(1005)->end(false);
    Type(m_dialog.GetDlgItem(1005), "日本");
    EXPECT_EQ(m_dialog.GetDlgItemString(1005), "ab日");
}

TEST_F(ModalDialogTest, ControlColorsMarkTextAndBackgroundAndResetToTheDefault) {
    QWidget* name = m_dialog.GetDlgItem(1005);
    const QPalette normal = name->palette();

    m_dialog.SetControlColors(1005, ColorFromColorRef(0x00FF0000));
    EXPECT_EQ(name->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(name->palette().color(QPalette::Base), normal.color(QPalette::Base));

    m_dialog.SetControlColors(1005, ColorFromColorRef(0x000000FF), QColor(Qt::yellow));
    EXPECT_EQ(name->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(Qt::yellow));

    m_dialog.SetControlColors(1005, QColor(), QColor());
    EXPECT_EQ(name->palette().color(QPalette::Text), normal.color(QPalette::Text));
    EXPECT_EQ(name->palette().color(QPalette::Base), normal.color(QPalette::Base));
    // Other controls keep theirs.
    EXPECT_EQ(m_dialog.GetDlgItem(1010)->palette().color(QPalette::Text),
              normal.color(QPalette::Text));
}

}  // namespace
}  // namespace framework
