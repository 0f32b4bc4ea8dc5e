#pragma once

#include <cstdint>
#include <string>

#include "book/CsvFile.h"
#include "framework/ModalDialog.h"

class ImportTarget;
class QComboBox;

namespace framework {
class ListControl;
}

namespace ui {
struct UiContext;
}

// Dialog 145: how a CSV file is read (its character set and separator, guessed from the file)
// and which column holds the display name, the second name (Japanese edition), the mail address
// and the comment, preselected from the titles; the first records as they will be read show below.
// OK shows the confirmation of what the file gives under that mapping; Back there returns here
// with the choices kept.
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
    static constexpr int kEncodingLabel = 1070;
    static constexpr int kEncodingCombo = 1071;
    static constexpr int kSeparatorLabel = 1072;
    static constexpr int kSeparatorCombo = 1073;
    static constexpr int kPreviewLabel = 1074;
    static constexpr int kPreviewList = 1075;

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
    // How the file is read: its guess when the dialog opens, then the operator's choice.
    book::CsvReadOptions m_options;

    QComboBox* Combo(int id) const;
    framework::ListControl& Preview() const { return *m_preview; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void BuildLayout();
    // The titles as `m_options` reads them, with the columns they suggest chosen; false when the
    // file could not be read.
    bool FillCombos();
    int ChosenEntry(int comboId) const;
    // The mapping as the confirmation takes it.
    book::CsvColumns ChosenColumns() const;
    // The operator chose another character set or separator: the titles are read again.
    void OnReadOptionChanged(bool encodingChanged);
    void UpdatePreview();

    const ui::UiContext& m_context;
    ImportTarget& m_target;
    framework::ListControl* m_preview;
    // While the choices are filled, their changes are not the operator's.
    bool m_filling = false;
};
