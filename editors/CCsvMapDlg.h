#pragma once

#include <cstdint>
#include <string>

#include "framework/ModalDialog.h"

class ImportTarget;
class QComboBox;

namespace ui {
struct UiContext;
}

// Dialog 145: which column of a CSV file holds the display name, the second name (Japanese
// edition), the mail address and the comment. OK shows the confirmation of what the file gives
// under that mapping; Back there returns here with the choices kept.
class CCsvMapDlg : public framework::ModalDialog {
public:
    static constexpr int kDialogId = 145;

    static constexpr int kNameBox = 1045;
    static constexpr int kName2Box = 1049;
    static constexpr int kAddressBox = 1046;
    static constexpr int kCommentBox = 1047;
    static constexpr int kNameCombo = 1048;
    static constexpr int kName2Combo = 1051;
    static constexpr int kAddressCombo = 1050;
    static constexpr int kCommentCombo = 1052;
    static constexpr int kBookFieldsLabel = 1063;
    static constexpr int kFileFieldsLabel = 1064;

    // `context` and `target` outlive the dialog.
    CCsvMapDlg(const ui::UiContext& context, ImportTarget& target, QWidget* parent = nullptr);
    ~CCsvMapDlg() override;

    // The chosen entry of each combo box; -1 for none. The comment's entry 0 is the none entry.
    std::int32_t m_commentColumn = -1;
    std::int32_t m_addressColumn = -1;
    std::int32_t m_nameColumn = -1;
    std::int32_t m_name2Column = -1;
    // In: the full path of the file.
    std::string m_csvPath;

    QComboBox* Combo(int id) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void BuildLayout();
    // False when the file could not be read.
    bool FillCombos();
    int ChosenEntry(int comboId) const;

    const ui::UiContext& m_context;
    ImportTarget& m_target;
};
