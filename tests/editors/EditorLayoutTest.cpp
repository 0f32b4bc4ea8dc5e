// What both destination editors share on screen: the focus and Tab order, long texts, and the
// second name that only the Japanese edition shows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

#include "EditorTestSupport.h"
#include "editors/AddressEditor.h"
#include "editors/CMailAddressDlg.h"
#include "editors/CPcAddressDlg.h"
#include "editors/GroupEditor.h"
#include "framework/CodePageLineEdit.h"
#include "framework/MessageBox.h"
#include "framework/ModalDialog.h"
#include "ui/SideDescription.h"

namespace editortest {
namespace {

using editors::AddressEditor;
using framework::ModalDialog;

struct Editor {
    const char* name;
    std::function<std::unique_ptr<AddressEditor>(const ui::UiContext&, AddressListQueries*)> make;
    // The edit fields from the top of the dialog down, the second name included.
    std::vector<int> fields;
};

const Editor kEditors[] = {
    {"mail",
     [](const ui::UiContext& context, AddressListQueries* list) {
         return std::make_unique<CMailAddressDlg>(context, list);
     },
     {1005, 1006, 1028, 1010, 1017}},
    {"pc",
     [](const ui::UiContext& context, AddressListQueries* list) {
         return std::make_unique<CPcAddressDlg>(context, list);
     },
     {1005, 1006, 1028, 1030, 1036, 1012}},
};

editors::AddressFields LongFields() {
    return {.name = "Alice Brown Smith",
            .nameJa = "Alice Brown Smith",
            .number = "007",
            .address = "a.very.long.mailbox.name.for.the.scans@subdomain.example.com",
            .folder = "001",
            .comment = "A comment long enough to be wider than its field on every screen!"};
}

using EditorLayoutTest = EditorTest;

TEST_F(EditorLayoutTest, FocusStartsAtTheDisplayNameAndTabFollowsTheScreen) {
    for (const char* language : {"English", "Japanese"}) {
        UseLanguage(language);
        const bool japanese = std::string(language) == "Japanese";
        for (const Editor& editor : kEditors) {
            SCOPED_TRACE(std::string(language) + " " + editor.name);
            std::vector<int> expected;
            for (int id : editor.fields) {
                if (id != AddressEditor::kNameJaField || japanese) {
                    expected.push_back(id);
                }
            }
            expected.push_back(framework::IDOK);
            expected.push_back(framework::IDCANCEL);

            auto dialog = editor.make(Context(), &m_list);
            dialog->SetFields(LongFields());
            OpenAndInspect(*dialog, [&](ModalDialog& shown) {
                std::vector<int> visited{shown.GetFocusedControlId()};
                for (std::size_t i = 1; i < expected.size(); ++i) {
                    QTest::keyClick(shown.focusWidget(), Qt::Key_Tab);
                    visited.push_back(shown.GetFocusedControlId());
                }
                EXPECT_EQ(visited, expected);
                // The order is the order on screen: each field below the one before.
                for (std::size_t i = 1; i + 2 < expected.size(); ++i) {
                    EXPECT_LT(shown.GetDlgItem(expected[i - 1])->y(),
                              shown.GetDlgItem(expected[i])->y())
                        << expected[i];
                }
            });
        }
    }
}

TEST_F(EditorLayoutTest, ALongTextShowsItsBeginning) {
    UseLanguage("Japanese");
    for (const Editor& editor : kEditors) {
        SCOPED_TRACE(editor.name);
        auto dialog = editor.make(Context(), &m_list);
        dialog->SetFields(LongFields());
        OpenAndInspect(*dialog, [&](ModalDialog& shown) {
            for (int id : editor.fields) {
                SCOPED_TRACE(id);
                framework::CodePageLineEdit* edit = shown.GetEdit(id);
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->cursorPosition(), 0);
                // Reached with Tab or put there after a refused entry, it is all selected and
                // still shows its beginning.
                shown.GotoDlgCtrl(id);
                EXPECT_EQ(edit->selectedText(), edit->text());
                EXPECT_EQ(edit->cursorPosition(), 0);
            }
            shown.GotoDlgCtrl(editor.fields.front());
            for (std::size_t i = 1; i < editor.fields.size(); ++i) {
                QTest::keyClick(shown.focusWidget(), Qt::Key_Tab);
                const auto* edit = shown.GetEdit(shown.GetFocusedControlId());
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->selectedText(), edit->text());
                EXPECT_EQ(edit->cursorPosition(), 0) << shown.GetFocusedControlId();
            }
        });
    }
}

TEST_F(EditorLayoutTest, TheSecondNameShowsInTheJapaneseEditionOnly) {
    for (const char* language : {"English", "TChinese", "German", "Japanese"}) {
        UseLanguage(language);
        const bool japanese = std::string(language) == "Japanese";
        for (const Editor& editor : kEditors) {
            SCOPED_TRACE(std::string(language) + " " + editor.name);
            auto dialog = editor.make(Context(), &m_list);
            dialog->SetFields(LongFields());
            OpenAndInspect(*dialog, [&](ModalDialog& shown) {
                for (int id : {AddressEditor::kNameJaField, AddressEditor::kNameJaMarkLabel}) {
                    EXPECT_EQ(shown.GetDlgItem(id)->isVisibleTo(&shown), japanese) << id;
                }
                // Without it the number comes right below the name: no empty row between.
                const QWidget* name = shown.GetDlgItem(AddressEditor::kNameField);
                const QWidget* number = shown.GetDlgItem(AddressEditor::kNumberField);
                const int gap = number->y() - (name->y() + name->height());
                if (japanese) {
                    EXPECT_GT(gap, name->height());
                } else {
                    EXPECT_LT(gap, name->height() / 2);
                }
            });
        }
    }
}

// The four editors list the same name marks: the first name's (1004) in every edition, the
// second name's (1007) with its field in the Japanese edition only.
TEST_F(EditorLayoutTest, EveryEditorShowsTheNameMarksAlike) {
    const std::pair<const char*, ui::EditorKind> kinds[] = {
        {"mail", ui::EditorKind::MailAddress},
        {"pc", ui::EditorKind::PcAddress},
        {"mail group", ui::EditorKind::MailGroup},
        {"pc group", ui::EditorKind::PcGroup},
    };
    for (const char* language : {"English", "TChinese", "Japanese"}) {
        UseLanguage(language);
        const bool japanese = std::string(language) == "Japanese";
        for (const auto& [name, kind] : kinds) {
            SCOPED_TRACE(std::string(language) + " " + name);
            const std::unique_ptr<AddressEditor> dialog =
                editors::MakeAddressEditor(kind, Context(), &m_list, nullptr);
            dialog->SetFields(LongFields());
            OpenAndInspect(*dialog, [&](ModalDialog& shown) {
                EXPECT_TRUE(shown.GetDlgItem(AddressEditor::kNameMarkLabel)->isVisibleTo(&shown));
                EXPECT_FALSE(shown.GetDlgItemString(AddressEditor::kNameMarkLabel).isEmpty());
                EXPECT_EQ(shown.GetDlgItem(AddressEditor::kNameJaMarkLabel)->isVisibleTo(&shown),
                          japanese);
                EXPECT_EQ(shown.GetDlgItem(AddressEditor::kNameJaField)->isVisibleTo(&shown),
                          japanese);
            });
        }
    }
}

}  // namespace
}  // namespace editortest
