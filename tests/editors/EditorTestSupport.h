#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QString>

#include "app/CMainFrame.h"
#include "app/UiSetup.h"
#include "editors/AddressListQueries.h"
#include "framework/GuiTestSupport.h"
#include "framework/MessageBox.h"
#include "framework/MessageBoxHook.h"
#include "platform/LanguageResources.h"
#include "support/TestSandbox.h"

namespace framework {
class ModalDialog;
}

namespace editortest {

// The main list as the editors see it: display names, numbers and the Japanese edition's name
// pairs, compared as the view compares them (numbers byte for byte, names by the one rule of
// letter case). Every question is recorded.
class FakeAddressList : public AddressListQueries {
public:
    std::vector<std::string> names;                          // ui::Field::Name
    std::vector<std::string> numbers;                        // ui::Field::Number, three digits
    std::vector<std::pair<std::string, std::string>> pairs;  // first name, second name
    std::vector<book::GroupMember> candidates;

    // "name: Alice", "number: 007", "pairs 1: Bob"
    mutable std::vector<std::string> asked;

    bool IsTextInListColumn(std::string_view text, ui::Field field) const override;
    bool IsNameInList(std::string_view text) const override;
    bool IsNameInNamePairs(std::string_view text, int selector) const override;
    std::string FindNameByName2(std::string_view name2) const override;
    int CountAddressRows() const override;
    bool GetMemberCandidates(std::span<book::GroupMember> members) const override;
};

using Fields = std::vector<std::pair<int, std::string>>;

// The boxes a press of OK is to show: the one message, or none for 0.
inline std::vector<int> Expected(int message) {
    return message != 0 ? std::vector<int>{message} : std::vector<int>{};
}

// A text typed into one field, and the message OK answers it with (0: accepted).
struct FieldCase {
    const char* typed;
    int message;
};

// Fields typed over a filled dialog, and what OK then leaves in m_modified.
struct ModifiedCase {
    const char* label;
    Fields fields;
    int modified;
};

// What one press of OK did.
struct OkOutcome {
    int result = 0;                                 // IDOK, or IDCANCEL when it stayed open
    std::vector<framework::ShownMessageBox> boxes;  // shown by that press
    std::vector<int> messages;                      // their message numbers
    int focus = 0;                                  // focused control after the press
};

// A main window made as start-up makes it, in a program folder of its own whose catalogue tags
// every text with its language and number ("en-1007"), so that a box tells which message it is.
class EditorTest : public guitest::GuiTest {
protected:
    EditorTest();
    void SetUp() override;
    void TearDown() override;

    // Creates the main window in a language of the settings ("English", "Japanese", "TChinese",
    // "German"); it sets the process language and code page as start-up does.
    void UseLanguage(const QString& name);

    // Opens the dialog, sets the fields, optionally focuses a control, presses OK once; a dialog
    // that stays open is then cancelled.
    OkOutcome PressOkWith(framework::ModalDialog& dialog, const Fields& fields,
                          int focusBefore = 0);

    // For each case a fresh dialog, filled by `fill` and with m_modified set to 7, is closed with
    // OK after the fields were typed; m_modified then tells what changed.
    template <typename Dialog, typename Fill>
    void ExpectModified(std::span<const ModifiedCase> cases, const Fill& fill) {
        for (const ModifiedCase& c : cases) {
            SCOPED_TRACE(c.label);
            Dialog dialog(Context(), &m_list);
            fill(dialog);
            dialog.m_modified = 7;
            const OkOutcome out = PressOkWith(dialog, c.fields);
            EXPECT_EQ(out.result, framework::IDOK);
            EXPECT_EQ(dialog.m_modified, c.modified);
        }
    }

    // Opens the dialog, hands it to `inspect` and cancels it.
    void OpenAndInspect(framework::ModalDialog& dialog,
                        const std::function<void(framework::ModalDialog&)>& inspect);

    // The message a box showed: from a tagged catalogue text or, in Traditional Chinese, from the
    // built-in texts (where 1007 and 1009 share one text and read as 1007); 0 when unknown.
    static int MessageNumberOf(const QString& text);

    // The catalogue's tag of a text: "en-201".
    static QString Tagged(const char* language, int number);

    // The context of the language in use, which the dialogs are made with.
    const ui::UiContext& Context() const { return m_setup->Context(); }

    std::unique_ptr<app::UiSetup> m_setup;
    std::unique_ptr<CMainFrame> m_frame;
    platform::LanguageResources m_resources;
    FakeAddressList m_list;

private:
    testsupport::TestSandbox m_sandbox;
};

}  // namespace editortest
