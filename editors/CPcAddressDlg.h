#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/ModalDialog.h"

class AddressListQueries;

namespace ui {
struct UiContext;
}

// Dialog 133: one PC destination (a shared folder on a computer), new or edited. The twin of the
// mail address editor with a PC address and a folder number in place of the mail address, no
// colour marks, and a number field that is always checked.
class CPcAddressDlg : public framework::ModalDialog {
public:
    static constexpr int kDialogId = 133;

    // Controls of the template.
    static constexpr int kNameField = 1005;
    static constexpr int kNameJaField = 1006;
    static constexpr int kNumberField = 1028;
    static constexpr int kPcAddressField = 1030;
    static constexpr int kFolderField = 1036;
    static constexpr int kCommentField = 1012;
    static constexpr int kNameLabel = 1032;
    static constexpr int kNameMarkLabel = 1004;
    static constexpr int kNameJaMarkLabel = 1007;
    static constexpr int kNumberLabel = 1034;
    static constexpr int kPcAddressLabel = 1031;
    static constexpr int kFolderLabel = 1035;
    static constexpr int kCommentLabel = 1033;

    static constexpr std::size_t kPcAddressMaxBytes = 32;
    static constexpr std::size_t kFolderMaxBytes = 3;

    // `list` answers whether a number or a name is taken; null finds nothing taken.
    // `context` outlives the dialog.
    CPcAddressDlg(const ui::UiContext& context, const AddressListQueries* list,
                  QWidget* parent = nullptr);
    ~CPcAddressDlg() override;

    // Out: 1 when OK found any field changed, the number included, else 0.
    std::int32_t m_modified = 0;
    // In: 1 a new destination; any other value an edit.
    std::int32_t m_mode = 0;
    // In and out, all bytes of the process code page. The number comes in as three-digit text.
    std::string m_number;
    std::string m_comment;
    std::string m_name;
    std::string m_folderNumber;
    // A host name or a dotted IPv4 address.
    std::string m_pcAddress;
    // The second display name; meaningful only in the Japanese edition.
    std::string m_nameJa;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(framework::DataExchange& dx) override;

private:
    void BuildLayout();
    // The checks of OK in their order; each returns false when it refused.
    bool CheckNumber();
    bool CheckName();
    bool CheckNameJa();
    bool CheckPcAddress();
    bool CheckFolderNumber();
    bool CheckComment();
    void StoreChanges();

    const ui::UiContext& m_context;
    const AddressListQueries* m_list;
};
