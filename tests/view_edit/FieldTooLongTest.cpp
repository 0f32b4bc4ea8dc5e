// The message for a field longer than its limit speaks the edition's language, as every other
// text of the editor does.
#include <string>

#include <gtest/gtest.h>
#include <QString>

#include "ViewTestSupport.h"
#include "editors/CMailAddressDlg.h"
#include "framework/CommandIds.h"
#include "framework/MessageBox.h"
#include "framework/MessageBoxHook.h"
#include "framework/ModalDialog.h"

namespace viewtest {
namespace {

using FieldTooLongTest = ViewTest;

TEST_F(FieldTooLongTest, SpeaksTheLanguageOfTheEditor) {
    ASSERT_NO_FATAL_FAILURE(PutLanguageFiles());
    const struct {
        const char* language;
        const char* text;
    } cases[] = {
        {"English", "Please enter no more than 64 characters."},
        {"Japanese", "64 文字以内で入力してください。"},
        {"TChinese", "請輸入不超過 64 個字元。"},
        {"German", "Bitte geben Sie nicht mehr als 64 Zeichen ein."},
        {"French", "Veuillez ne pas entrer plus de 64 caractères."},
        {"Spanish", "Escriba como máximo 64 caracteres."},
        {"Italian", "Immettere al massimo 64 caratteri."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_NO_FATAL_FAILURE(Start(Book({}), QString::fromLatin1(c.language)));
        QString shown;
        int focus = 0;
        m_dialogs.QueueStep([&](framework::ModalDialog& editor) {
            editor.SetDlgItemText(CMailAddressDlg::kNameField, "Desk");
            if (std::string(c.language) == "Japanese") {
                editor.SetDlgItemText(CMailAddressDlg::kNameJaField, "\xC3\xDE\xBD\xB8");  // ﾃﾞｽｸ
            }
            // A text set from outside may pass the limit that typing keeps.
            editor.SetDlgItemText(CMailAddressDlg::kMailField, std::string(60, 'm') + "@example.x");
            framework::MessageBoxHook boxes;
            boxes.QueueAnswer(framework::IDOK);
            framework::PressOk(editor);
            ASSERT_EQ(boxes.Shown().size(), 1u);
            shown = boxes.Shown()[0].text;
            focus = editor.GetFocusedControlId();
            framework::PressCancel(editor);
        });
        RunCommand(framework::ID_EDIT_NEW_ADDRESS);
        EXPECT_EQ(shown, QString::fromUtf8(c.text));
        EXPECT_EQ(focus, CMailAddressDlg::kMailField);
    }
}

}  // namespace
}  // namespace viewtest
