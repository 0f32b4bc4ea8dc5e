#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include "EditorTestSupport.h"
#include "editors/CMailAddressDlg.h"
#include "framework/CodePageLineEdit.h"
#include "framework/DataExchange.h"
#include "framework/MessageBox.h"
#include "framework/ModalDialogHook.h"
#include "platform/ProcessLocale.h"
#include "ui/BuiltInTexts.h"

namespace editortest {
namespace {

using framework::IDCANCEL;
using framework::IDOK;
using framework::ModalDialog;

constexpr int kName = CMailAddressDlg::kNameField;
constexpr int kNameJa = CMailAddressDlg::kNameJaField;
constexpr int kNumber = CMailAddressDlg::kNumberField;
constexpr int kMail = CMailAddressDlg::kMailField;
constexpr int kComment = CMailAddressDlg::kCommentField;

// Shift JIS: 山, 田, 中, あ.
const std::string kYama = "\x8E\x52";
const std::string kTa = "\x93\x63";
const std::string kNaka = "\x92\x86";
const std::string kA = "\x82\xA0";
const std::string kWideSpace = "\x81\x40";

struct MailInput {
    editors::EditorMode mode = editors::EditorMode::Edit;
    std::string number = "001";
    std::string name = "Alice";
    std::string mail = "alice@example.com";
    std::string comment;
    std::string nameJa;
};

void Fill(CMailAddressDlg& dialog, const MailInput& in) {
    dialog.m_mode = in.mode;
    dialog.m_number = in.number;
    dialog.m_name = in.name;
    dialog.m_mailAddress = in.mail;
    dialog.m_comment = in.comment;
    dialog.m_nameJa = in.nameJa;
}

QColor TextColor(const ModalDialog& dialog, int id) {
    return dialog.GetDlgItem(id)->palette().color(QPalette::Text);
}

void Type(QWidget* control, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(control, &press);
    }
}

class MailAddressDlgTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        UseLanguage("English");
    }

    // One field typed over a valid edit of Alice, 001; the outcome of one OK.
    OkOutcome TryField(int id, const std::string& text, const MailInput& in,
                       CMailAddressDlg& dialog) {
        Fill(dialog, in);
        return PressOkWith(dialog, {{id, text}});
    }

    // Each text typed into one field of a valid edit: refused with its message and the focus on
    // the field, or accepted and stored as typed.
    void ExpectFieldRule(const char* what, int id, std::string CMailAddressDlg::*stored,
                         std::span<const FieldCase> cases) {
        for (const FieldCase& c : cases) {
            SCOPED_TRACE(std::string(what) + " \"" + c.typed + "\"");
            CMailAddressDlg dialog(Context(), &m_list);
            const OkOutcome out = TryField(id, c.typed, MailInput{}, dialog);
            EXPECT_EQ(out.messages, Expected(c.message));
            if (c.message != 0) {
                EXPECT_EQ(out.focus, id);
            } else {
                EXPECT_EQ(dialog.*stored, c.typed);
            }
        }
    }
};

TEST_F(MailAddressDlgTest, RegistrationNumberMustReadFrom1To100AndBeFree) {
    m_list.numbers = {"001", "005", "007"};
    const struct {
        const char* typed;
        const char* handedIn;
        int message;
    } cases[] = {
        {"0", "001", 1017},   {"101", "001", 1017}, {"-5", "001", 1017}, {"abc", "001", 1015},
        {"1a", "001", 1015},  {"", "001", 1015},    {" ", "001", 1015},  {"5", "001", 1013},
        {"005", "001", 1013}, {"7", "007", 0},      {"007", "007", 0},   {"100", "001", 0},
        {"2", "001", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\" for " + c.handedIn);
        CMailAddressDlg dialog(Context(), &m_list);
        MailInput in;
        in.number = c.handedIn;
        const OkOutcome out = TryField(kNumber, c.typed, in, dialog);
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message != 0) {
            EXPECT_EQ(out.result, IDCANCEL);
            EXPECT_EQ(out.focus, kNumber);
        } else {
            EXPECT_EQ(out.result, IDOK);
            // The field's text comes back as typed; the caller reformats it.
            EXPECT_EQ(dialog.m_number, c.typed);
        }
    }
}

TEST_F(MailAddressDlgTest, EditedDestinationWithoutNumberSkipsTheNumberChecks) {
    CMailAddressDlg dialog(Context(), &m_list);
    MailInput in;
    in.number = "";
    Fill(dialog, in);
    OpenAndInspect(dialog,
                   [](ModalDialog& shown) { EXPECT_TRUE(shown.GetEdit(kNumber)->isReadOnly()); });
    const OkOutcome out = PressOkWith(dialog, {});
    EXPECT_EQ(out.result, IDOK);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(dialog.m_number, "");
    for (const std::string& question : m_list.asked) {
        EXPECT_EQ(question.rfind("number", 0), std::string::npos) << question;
    }

    // A new destination always needs its number.
    CMailAddressDlg fresh(Context(), &m_list);
    in.mode = editors::EditorMode::New;
    Fill(fresh, in);
    const OkOutcome newOut = PressOkWith(fresh, {});
    EXPECT_EQ(newOut.messages, Expected(1015));
    EXPECT_EQ(newOut.focus, kNumber);
}

TEST_F(MailAddressDlgTest, DisplayNameIsTrimmedLimitedTo16BytesAndChecked) {
    const struct {
        const char* typed;
        int message;
        const char* stored;
    } cases[] = {
        {"", 1005, ""},
        {" \t ", 1005, ""},
        {"abcdefghijklmnop", 0, "abcdefghijklmnop"},
        {"abcdefghijklmnopq", 1006, ""},
        {"  abcdefghijklmnop\t", 0, "abcdefghijklmnop"},
        {"a,b", 1007, ""},
        {"a/b", 1007, ""},
        {"a*b", 1007, ""},
        {"x~y", 0, "x~y"},
        {"M\xFCller", 0, "M\xFCller"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("name \"") + c.typed + "\"");
        CMailAddressDlg dialog(Context(), &m_list);
        const OkOutcome out = TryField(kName, c.typed, MailInput{}, dialog);
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message != 0) {
            EXPECT_EQ(out.focus, kName);
            EXPECT_EQ(dialog.m_name, "Alice");  // nothing stored before every check passed
        } else {
            EXPECT_EQ(out.result, IDOK);
            EXPECT_EQ(dialog.m_name, c.stored);
        }
    }
}

TEST_F(MailAddressDlgTest, FullWidthSpacesAndDoubleByteLengthsInCodePage932) {
    platform::SetCodePage(932);  // English edition on a double-byte system
    const std::string fifteen(15, 'a');
    const struct {
        const char* label;
        std::string typed;
        int message;
        std::string stored;
    } cases[] = {
        {"leading and trailing full-width spaces go", kWideSpace + kWideSpace + "Bob" + kWideSpace,
         0, "Bob"},
        {"an inner one becomes two spaces", "Bo" + kWideSpace + "b", 0, "Bo  b"},
        {"only full-width spaces is empty", kWideSpace + kWideSpace, 1005, ""},
        {"double-byte character ending at 16 bytes", std::string(14, 'a') + kA, 0,
         std::string(14, 'a') + kA},
        {"double-byte character reaching 17 bytes", fifteen + kA, 1006, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CMailAddressDlg dialog(Context(), &m_list);
        const OkOutcome out = TryField(kName, c.typed, MailInput{}, dialog);
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message == 0) {
            EXPECT_EQ(dialog.m_name, c.stored);
        }
    }

    // Typing stops at the 16-byte limit: a double-byte character does not fit after 15 bytes.
    CMailAddressDlg dialog(Context(), &m_list);
    Fill(dialog, MailInput{});
    OpenAndInspect(dialog, [&](ModalDialog& shown) {
        shown.SetDlgItemText(kName, "");
        Type(shown.GetDlgItem(kName), QString(15, 'a') + QString::fromUtf8("あ"));
        EXPECT_EQ(shown.GetDlgItemText(kName), fifteen);
    });
}

TEST_F(MailAddressDlgTest, ForbiddenNameCharactersDependOnTheLanguage) {
    const struct {
        const char* language;
        std::string name;
        int message;
    } cases[] = {
        {"English", "x~y", 0},     {"German", "a?b", 1007},   {"German", "J\xF6rg", 0},
        {"Japanese", "x~y", 1007}, {"Japanese", "a(b)", 0},   {"Japanese", "\xB1\xB2", 0},
        {"Japanese", kYama, 1007}, {"Japanese", "a;b", 1007},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " \"" + c.name + "\"");
        UseLanguage(c.language);
        CMailAddressDlg dialog(Context(), &m_list);
        MailInput in;
        in.nameJa = kYama + kTa;
        const OkOutcome out = TryField(kName, c.name, in, dialog);
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message != 0) {
            EXPECT_EQ(out.focus, kName);
        }
    }
}

TEST_F(MailAddressDlgTest, NameInUseIsRefusedButItsOwnNameInAnotherCaseIsNot) {
    m_list.names = {"Alice", "Bob"};
    {
        SCOPED_TRACE("a new destination named like another");
        CMailAddressDlg dialog(Context(), &m_list);
        MailInput in;
        in.mode = editors::EditorMode::New;
        in.name = "";
        const OkOutcome out = TryField(kName, "Bob", in, dialog);
        EXPECT_EQ(out.messages, Expected(1012));
        EXPECT_EQ(out.focus, kName);
    }
    // A twin in letter case alone would be taken for the other by every group that holds it.
    for (const char* twin : {"bob", "BOB"}) {
        SCOPED_TRACE(std::string("the list is asked ignoring letter case: ") + twin);
        m_list.asked.clear();
        CMailAddressDlg dialog(Context(), &m_list);
        const OkOutcome out = TryField(kName, twin, MailInput{}, dialog);
        EXPECT_EQ(out.messages, Expected(1012));
        EXPECT_EQ(out.focus, kName);
        EXPECT_EQ(m_list.asked, (std::vector<std::string>{std::string("list: ") + twin}));
    }
    {
        SCOPED_TRACE("letters beyond ASCII fold too");
        m_list.names = {"Alice", "\xC9mile"};
        CMailAddressDlg dialog(Context(), &m_list);
        const OkOutcome out = TryField(kName, "\xE9MILE", MailInput{}, dialog);
        EXPECT_EQ(out.messages, Expected(1012));
    }
    {
        SCOPED_TRACE("its own name with other letter case is not looked up");
        m_list.asked.clear();
        CMailAddressDlg dialog(Context(), &m_list);
        const OkOutcome out = TryField(kName, "ALICE", MailInput{}, dialog);
        EXPECT_EQ(out.result, IDOK);
        EXPECT_TRUE(m_list.asked.empty());
        EXPECT_EQ(dialog.m_name, "ALICE");
        EXPECT_EQ(dialog.m_modified, 1);
    }
}

TEST_F(MailAddressDlgTest, TraditionalChineseShowsBuiltInTextsButTheCatalogueForANameInUse) {
    UseLanguage("TChinese");
    m_list.names = {"Bob"};
    CMailAddressDlg dialog(Context(), &m_list);
    OkOutcome out = TryField(kName, "", MailInput{}, dialog);
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].text, ui::BuiltInText(1005).value());
    EXPECT_EQ(out.boxes[0].caption, QString::fromUtf8("錯誤"));

    CMailAddressDlg taken(Context(), &m_list);
    out = TryField(kName, "Bob", MailInput{}, taken);
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].text, Tagged("tw", 1012));
    EXPECT_EQ(out.focus, kName);
}

TEST_F(MailAddressDlgTest, JapaneseEditionChecksTheSecondNameInItsOwnField) {
    UseLanguage("Japanese");
    m_list.pairs = {{"Tanaka", kTa + kNaka}, {"Suzuki", kYama}};
    m_list.names = {"Kato"};
    std::string nineKanji;
    for (int i = 0; i < 9; ++i) {
        nineKanji += kYama;
    }
    const struct {
        const char* label;
        int field;
        std::string typed;
        int message;
    } cases[] = {
        {"empty second name", kNameJa, "", 1005},
        {"only a full-width space", kNameJa, kWideSpace, 1005},
        {"18 bytes", kNameJa, nineKanji, 1006},
        {"with a question mark", kNameJa, kYama + "?", 1007},
        {"with parentheses", kNameJa, kYama + "(a)", 0},
        {"second name in use", kNameJa, kTa + kNaka, 1012},
        {"first name in use among the pairs", kName, "Tanaka", 1012},
        {"first name only in the list column is free", kName, "Kato", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CMailAddressDlg dialog(Context(), &m_list);
        MailInput in;
        in.nameJa = kYama + kTa;
        const OkOutcome out = TryField(c.field, c.typed, in, dialog);
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message != 0) {
            EXPECT_EQ(out.focus, c.field);
            EXPECT_EQ(out.boxes[0].caption, Tagged("ja", 214));
        }
    }
}

TEST_F(MailAddressDlgTest, JapaneseEditionOpensAMissingSecondNameWithTheFirstName) {
    UseLanguage("Japanese");
    CMailAddressDlg dialog(Context(), &m_list);
    Fill(dialog, MailInput{});
    OpenAndInspect(dialog,
                   [](ModalDialog& shown) { EXPECT_EQ(shown.GetDlgItemText(kNameJa), "Alice"); });
    const OkOutcome out = PressOkWith(dialog, {});
    EXPECT_EQ(out.result, IDOK);
    EXPECT_EQ(dialog.m_nameJa, "Alice");
    EXPECT_EQ(dialog.m_modified, 1);

    // A second name changed only in letter case is its own.
    m_list.pairs = {{"Alice", "ALICE"}};
    m_list.asked.clear();
    CMailAddressDlg again(Context(), &m_list);
    MailInput in;
    in.nameJa = "Alice";
    Fill(again, in);
    EXPECT_EQ(PressOkWith(again, {{kNameJa, "ALICE"}}).result, IDOK);
    EXPECT_EQ(again.m_nameJa, "ALICE");
    EXPECT_TRUE(m_list.asked.empty());
}

TEST_F(MailAddressDlgTest, OutsideTheJapaneseEditionTheSecondNameIsIgnored) {
    CMailAddressDlg dialog(Context(), &m_list);
    MailInput in;
    in.nameJa = "kept";
    Fill(dialog, in);
    const OkOutcome out = PressOkWith(dialog, {{kNameJa, "a,b?"}});
    EXPECT_EQ(out.result, IDOK);
    EXPECT_EQ(dialog.m_nameJa, "kept");
    EXPECT_EQ(dialog.m_modified, 0);
}

TEST_F(MailAddressDlgTest, MailAddressMustBeSetAndUseTheMailCharacters) {
    const FieldCase cases[] = {
        {"", 1010},
        {"a!b@example.com", 1007},
        {"a,b@example.com", 1007},
        {"(a)@example.com", 1007},
        {"first.last+tag_1@example-mail.com", 0},
        {"a b@example.com", 0},
    };
    ExpectFieldRule("address", kMail, &CMailAddressDlg::m_mailAddress, cases);
}

TEST_F(MailAddressDlgTest, CommentWithACommaIsRefusedSinceTheFileWouldCutIt) {
    const FieldCase cases[] = {
        {"one, two", 1007},
        {",", 1007},
        {"one; two / three", 0},
        {"", 0},
    };
    ExpectFieldRule("comment", kComment, &CMailAddressDlg::m_comment, cases);
}

TEST_F(MailAddressDlgTest, ChecksRunInOrderOneBoxPerPress) {
    CMailAddressDlg dialog(Context(), &m_list);
    MailInput in;
    in.comment = "kept";
    Fill(dialog, in);
    std::vector<int> messages;
    std::vector<int> focus;
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        shown.SetDlgItemText(kNumber, "0");
        shown.SetDlgItemText(kName, "");
        shown.SetDlgItemText(kMail, "");
        shown.SetDlgItemText(kComment, "a,b");
        const Fields fixes = {{kNumber, "3"}, {kName, "Carol"}, {kMail, "c@x"}, {kComment, "ab"}};
        for (const auto& [id, text] : fixes) {
            framework::MessageBoxHook boxes;
            boxes.QueueAnswer(IDOK);
            framework::PressOk(shown);
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].caption, Tagged("en", 214));
            EXPECT_EQ(boxes.Shown()[0].flags, framework::MB_OK);
            messages.push_back(MessageNumberOf(boxes.Shown()[0].text));
            focus.push_back(shown.GetFocusedControlId());
            EXPECT_EQ(dialog.m_comment, "kept");
            shown.SetDlgItemText(id, std::string_view(text));
        }
        framework::PressOk(shown);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(messages, (std::vector<int>{1017, 1005, 1010, 1007}));
    EXPECT_EQ(focus, (std::vector<int>{kNumber, kName, kMail, kComment}));
    EXPECT_EQ(dialog.m_name, "Carol");
    EXPECT_EQ(dialog.m_comment, "ab");
}

TEST_F(MailAddressDlgTest, ImportedValuesThatBreakTheRulesOpenInColour) {
    const QColor black(0, 0, 0);
    const QColor blue(0, 0, 255);
    const QColor red(255, 0, 0);
    const std::string long20(20, 'n');
    const std::string mail70 = std::string(60, 'm') + "@example.x";
    const struct {
        const char* label;
        std::string name;
        std::string mail;
        int nameState;
        QColor nameColor;
        int mailState;
        QColor mailColor;
    } cases[] = {
        {"valid values", "Alice", "a@example.com", 0, black, 0, black},
        {"name of 20 bytes", long20, "a@example.com", 1, blue, 0, black},
        {"name with a slash", "a/b", "a@example.com", 2, red, 0, black},
        {"long name with a slash", long20 + "/", "a@example.com", 2, red, 0, black},
        {"address of 70 bytes", "Alice", mail70, 0, black, 2, red},
        {"address with an exclamation mark", "Alice", "a!b@example.com", 0, black, 2, red},
    };
    const QColor defaultText = QApplication::palette().color(QPalette::Text);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CMailAddressDlg dialog(Context(), &m_list);
        MailInput in;
        in.number = "";
        in.name = c.name;
        in.mail = c.mail;
        Fill(dialog, in);
        OpenAndInspect(dialog, [&](ModalDialog& shown) {
            EXPECT_EQ(TextColor(shown, kName), c.nameColor);
            EXPECT_EQ(TextColor(shown, kMail), c.mailColor);
            EXPECT_EQ(TextColor(shown, kComment), defaultText);
            // Shown whole although longer than what can be typed.
            EXPECT_EQ(shown.GetDlgItemText(kName), c.name);
            EXPECT_EQ(shown.GetDlgItemText(kMail), c.mail);
        });
        EXPECT_EQ(dialog.m_nameState, c.nameState);
        EXPECT_EQ(dialog.m_mailState, c.mailState);
    }
}

TEST_F(MailAddressDlgTest, ImportedOverlongAddressMustBeShortenedBeforeOk) {
    const std::string mail70 = std::string(60, 'm') + "@example.x";
    CMailAddressDlg dialog(Context(), &m_list);
    MailInput in;
    in.mail = mail70;
    Fill(dialog, in);
    QString shownText;
    int focus = 0;
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        framework::MessageBoxHook boxes;
        boxes.QueueAnswer(IDOK);
        framework::PressOk(shown);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        shownText = boxes.Shown()[0].text;
        focus = shown.GetFocusedControlId();
        shown.SetDlgItemText(kMail, "m@example.x");
        framework::PressOk(shown);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The dialog's language gives the text, with the limit put in.
    EXPECT_EQ(shownText, Context()
                             .resources->StringText(framework::kFieldTooLongStringId)
                             .arg(QStringLiteral("64")));
    EXPECT_EQ(focus, kMail);
    EXPECT_EQ(dialog.m_mailAddress, "m@example.x");
    EXPECT_EQ(dialog.m_modified, 1);
}

TEST_F(MailAddressDlgTest, ModifiedTellsWhetherANameTheAddressOrTheCommentChanged) {
    const ModifiedCase cases[] = {
        {"nothing", {}, 0},
        {"the number only", {{kNumber, "2"}}, 0},
        {"the number retyped without zeros", {{kNumber, "1"}}, 0},
        {"the name", {{kName, "Alicia"}}, 1},
        {"the name only trimmed", {{kName, " Alice "}}, 0},
        {"the address", {{kMail, "alice@example.org"}}, 1},
        {"the comment", {{kComment, "new"}}, 1},
    };
    ExpectModified<CMailAddressDlg>(cases,
                                    [](CMailAddressDlg& dialog) { Fill(dialog, MailInput{}); });
}

TEST_F(MailAddressDlgTest, OpensWithTheCatalogueTitleAndLabelsAndTheFieldLimits) {
    for (const editors::EditorMode mode : {editors::EditorMode::New, editors::EditorMode::Edit}) {
        CMailAddressDlg dialog(Context(), &m_list);
        MailInput in;
        in.mode = mode;
        Fill(dialog, in);
        OpenAndInspect(dialog, [&](ModalDialog& shown) {
            EXPECT_EQ(shown.windowTitle(),
                      Tagged("en", mode == editors::EditorMode::New ? 201 : 202));
            EXPECT_EQ(shown.GetDlgItemString(1002), Tagged("en", 302));
            EXPECT_EQ(shown.GetDlgItemString(1009), Tagged("en", 303));
            EXPECT_EQ(shown.GetDlgItemString(1003), Tagged("en", 304));
            EXPECT_EQ(shown.GetDlgItemString(1014), Tagged("en", 307));
            EXPECT_EQ(shown.GetDlgItemString(1004), m_resources.ControlText(130, 1004));
            EXPECT_EQ(shown.GetDlgItemString(1007), m_resources.ControlText(130, 1007));
            const std::pair<int, std::size_t> limits[] = {
                {kName, 16}, {kMail, 64}, {kNumber, 3}, {kComment, 64}, {kNameJa, 16}};
            for (const auto& [id, bytes] : limits) {
                EXPECT_EQ(shown.GetEdit(id)->ByteLimit(), bytes) << "control " << id;
            }
        });
    }

    UseLanguage("TChinese");
    CMailAddressDlg dialog(Context(), &m_list);
    Fill(dialog, MailInput{});
    OpenAndInspect(dialog, [&](ModalDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), m_resources.DialogTitle(130));
        EXPECT_EQ(shown.GetDlgItemString(1002), m_resources.ControlText(130, 1002));
        EXPECT_EQ(shown.GetDlgItemString(1003), m_resources.ControlText(130, 1003));
    });
}

TEST_F(MailAddressDlgTest, ListFontOfCodePage1250GoesOnTheNameAndCommentFields) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    m_frame->Context().listFont = font;
    CMailAddressDlg dialog(Context(), &m_list);
    Fill(dialog, MailInput{});
    OpenAndInspect(dialog, [](ModalDialog& shown) {
        EXPECT_EQ(shown.GetDlgItem(kName)->font().pixelSize(), 11);
        EXPECT_EQ(shown.GetDlgItem(kComment)->font().pixelSize(), 11);
        EXPECT_NE(shown.GetDlgItem(kMail)->font().pixelSize(), 11);
    });
}

}  // namespace
}  // namespace editortest
