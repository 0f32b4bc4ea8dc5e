#include <string>

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>

#include "EditorTestSupport.h"
#include "GroupTestSupport.h"
#include "editors/CPasswordDlg.h"
#include "editors/GroupEditor.h"
#include "framework/CodePageLineEdit.h"
#include "framework/MessageBox.h"
#include "framework/ModalDialogHook.h"

namespace editortest {
namespace {

using framework::IDCANCEL;
using framework::IDOK;
using framework::ModalDialog;

constexpr int kNew = CPasswordDlg::kNewField;
constexpr int kConfirm = CPasswordDlg::kConfirmField;

class PasswordDlgTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        UseLanguage("English");
    }

    // A PC group with the password "1234", its password dialog answered by `answer`, then the
    // editor closed with OK or Cancel.
    void RunEditor(CPcGroupDlg& editor, const std::function<void(ModalDialog&)>& answer,
                   bool pressOk) {
        editor.m_mode = editors::EditorMode::Edit;
        editor.m_name = "Scans";
        editor.m_number = "002";
        editor.m_password = "1234";
        editor.SetMembers(std::vector<book::GroupMember>{Member("Share", "host", "001")});
        m_dialogs.QueueStep([pressOk](ModalDialog& shown) {
            Click(shown, CPcGroupDlg::kPasswordButton);
            pressOk ? framework::PressOk(shown) : framework::PressCancel(shown);
        });
        m_dialogs.QueueStep(answer);
    }
};

TEST_F(PasswordDlgTest, OpensMaskedAndEmptyAndTakesEightDigitsAtMost) {
    CPasswordDlg dialog(Context());
    OpenAndInspect(dialog, [](ModalDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), Tagged("en", 211));
        EXPECT_EQ(shown.GetDlgItemString(CPasswordDlg::kNewLabel), Tagged("en", 311));
        EXPECT_EQ(shown.GetDlgItemString(CPasswordDlg::kConfirmLabel), Tagged("en", 318));
        for (int id : {kNew, kConfirm}) {
            framework::CodePageLineEdit* edit = shown.GetEdit(id);
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            EXPECT_TRUE(edit->text().isEmpty());
            QTest::keyClicks(edit, "12ab345678 9");
            EXPECT_EQ(edit->text(), "12345678");
        }
    });
}

TEST_F(PasswordDlgTest, MismatchIsRefusedAndMatchingTextsAreTaken) {
    const struct {
        const char* label;
        const char* typed;
        const char* confirmed;
        int message;
    } cases[] = {
        {"eight digits against seven", "12345678", "1234567", 1014},
        {"confirmation only", "", "1", 1014},
        {"equal", "0042", "0042", 0},
        {"both empty", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CPasswordDlg dialog(Context());
        const OkOutcome out = PressOkWith(dialog, {{kNew, c.typed}, {kConfirm, c.confirmed}});
        EXPECT_EQ(out.messages, Expected(c.message));
        if (c.message != 0) {
            EXPECT_EQ(out.result, IDCANCEL);
            EXPECT_EQ(out.boxes[0].caption, Tagged("en", 214));
        } else {
            EXPECT_EQ(out.result, IDOK);
            EXPECT_EQ(dialog.m_newPassword, c.typed);
        }
    }
}

TEST_F(PasswordDlgTest, GroupPasswordChangesOnlyWithTheEditorsOk) {
    const auto answer = [](const char* password) {
        return [password](ModalDialog& shown) {
            shown.SetDlgItemText(kNew, password);
            shown.SetDlgItemText(kConfirm, password);
            framework::PressOk(shown);
        };
    };
    // Confirming an empty password clears it.
    CPcGroupDlg cleared(Context(), &m_list);
    RunEditor(cleared, answer(""), true);
    EXPECT_EQ(cleared.DoModal(), IDOK);
    EXPECT_EQ(cleared.m_password, "");
    EXPECT_EQ(cleared.m_modified, 1);

    CPcGroupDlg changed(Context(), &m_list);
    RunEditor(changed, answer("99"), true);
    EXPECT_EQ(changed.DoModal(), IDOK);
    EXPECT_EQ(changed.m_password, "99");

    // Cancelling the editor forgets the new password.
    CPcGroupDlg cancelled(Context(), &m_list);
    RunEditor(cancelled, answer("99"), false);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.m_password, "1234");

    // Cancelling the password dialog keeps the old one.
    CPcGroupDlg kept(Context(), &m_list);
    RunEditor(
        kept, [](ModalDialog& shown) { framework::PressCancel(shown); }, true);
    EXPECT_EQ(kept.DoModal(), IDOK);
    EXPECT_EQ(kept.m_password, "1234");
    EXPECT_EQ(kept.m_modified, 0);
}

TEST_F(PasswordDlgTest, ANoteUnderTheFieldsSaysWhatIsTakenAndWhetherTheGroupHasAPassword) {
    for (const char* language : {"English", "Japanese", "TChinese", "German"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        const platform::LanguageResources& texts = *Context().resources;
        const QString withPassword = texts.StringText(CPasswordDlg::kNoteWithPassword);
        const QString withoutPassword = texts.StringText(CPasswordDlg::kNoteWithoutPassword);
        ASSERT_FALSE(withPassword.isEmpty());
        ASSERT_NE(withPassword, withoutPassword);

        CPcGroupDlg editor(Context(), &m_list);
        editor.m_mode = editors::EditorMode::Edit;
        editor.m_name = "Scans";
        editor.m_number = "002";
        editor.m_password = "1234";
        editor.SetMembers(std::vector<book::GroupMember>{Member("Share", "host", "001")});
        // The password dialog three times in one editor: the group's own password, then the one
        // cleared, then one set there; what the note says follows what OK would store.
        m_dialogs.QueueStep([](ModalDialog& shown) {
            for (int i = 0; i < 3; ++i) {
                Click(shown, CPcGroupDlg::kPasswordButton);
            }
            framework::PressCancel(shown);
        });
        std::vector<QString> notes;
        const auto answer = [&notes](const char* password) {
            return [&notes, password](ModalDialog& shown) {
                const QWidget* label = shown.GetDlgItem(CPasswordDlg::kNoteLabel);
                ASSERT_NE(label, nullptr);
                EXPECT_TRUE(label->isVisibleTo(&shown));
                EXPECT_GT(label->y(), shown.GetDlgItem(kConfirm)->y());
                notes.push_back(shown.GetDlgItemString(CPasswordDlg::kNoteLabel));
                shown.SetDlgItemText(kNew, password);
                shown.SetDlgItemText(kConfirm, password);
                framework::PressOk(shown);
            };
        };
        m_dialogs.QueueStep(answer(""));
        m_dialogs.QueueStep(answer("77"));
        m_dialogs.QueueStep(answer("77"));
        EXPECT_EQ(editor.DoModal(), IDCANCEL);
        EXPECT_EQ(notes, (std::vector<QString>{withPassword, withoutPassword, withPassword}));
        for (const QString& text : notes) {
            EXPECT_FALSE(text.contains(QStringLiteral("1234")) ||
                         text.contains(QStringLiteral("77")));
        }
    }
}

}  // namespace
}  // namespace editortest
