#pragma once

#include <cstddef>
#include <string>

#include "framework/ModalDialog.h"

namespace ui {
struct UiContext;
}

// Dialog 142: a new password for a PC group, typed twice. Both fields are masked and take at most
// eight digits; the current password is never shown. A note under the fields says what they take
// and whether the group has a password now. OK refuses only two texts that differ.
class CPasswordDlg : public framework::ModalDialog {
public:
    static constexpr int kDialogId = 142;
    static constexpr int kNewField = 1041;
    static constexpr int kConfirmField = 1042;
    static constexpr int kNewLabel = 1039;
    static constexpr int kConfirmLabel = 1040;
    static constexpr int kNoteLabel = 1045;
    // The note's texts (string resources): the group has a password, has none.
    static constexpr int kNoteWithPassword = 2002;
    static constexpr int kNoteWithoutPassword = 2003;
    static constexpr std::size_t kMaxDigits = 8;

    explicit CPasswordDlg(const ui::UiContext& context, QWidget* parent = nullptr);
    ~CPasswordDlg() override;

    // In: whether the group has a password now; what it is stays with the group.
    bool m_hasPassword = false;
    // Out, on IDOK: the new password (possibly empty) and its confirmation, equal.
    std::string m_newPassword;
    std::string m_confirmPassword;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(framework::DataExchange& dx) override;
    void OnOK() override;

private:
    const ui::UiContext& m_context;
};
