#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <QColor>

#include "framework/ModalDialog.h"

class AddressListQueries;

namespace ui {
struct UiContext;
}
class CAddrEdit;

// Dialog 130: one e-mail destination, new or edited. The caller fills the members, runs DoModal
// and reads them back only on IDOK; the dialog asks the list whether a number or a name is taken
// and never changes the book itself.
class CMailAddressDlg : public framework::ModalDialog {
public:
    static constexpr int kDialogId = 130;

    // Controls of the template.
    static constexpr int kNameField = 1005;
    static constexpr int kNameJaField = 1006;
    static constexpr int kNumberField = 1028;
    static constexpr int kMailField = 1010;
    static constexpr int kCommentField = 1017;
    static constexpr int kNameLabel = 1002;
    static constexpr int kNumberLabel = 1009;
    static constexpr int kMailLabel = 1003;
    static constexpr int kCommentLabel = 1014;
    static constexpr int kNameMarkLabel = 1004;
    static constexpr int kNameJaMarkLabel = 1007;

    static constexpr std::size_t kMailMaxBytes = 64;

    // `list` answers whether a number or a name is taken; null finds nothing taken.
    // `context` outlives the dialog.
    CMailAddressDlg(const ui::UiContext& context, const AddressListQueries* list,
                    QWidget* parent = nullptr);
    ~CMailAddressDlg() override;

    // In and out: the Japanese edition's second display name (may be empty on the way in).
    std::string m_nameJa;
    // Out: 1 when OK found a display name, the address or the comment changed, else 0.
    std::int32_t m_modified = 0;
    // In: 1 a new destination, 0 an edit; the caller always sets it.
    std::int32_t m_mode = 0;
    std::string m_comment;
    std::string m_mailAddress;
    std::string m_name;
    // In: the number as three-digit text, or empty for a destination that has none yet. Out: the
    // number field's text as the operator left it (7 as well as 007).
    std::string m_number;

    // Colour marks for values handed in that break the rules, set when the dialog opens; typing
    // does not change them.
    std::int32_t m_nameState = 0;  // 0 normal, 1 too long, 2 forbidden characters
    std::int32_t m_mailState = 0;  // 0 normal, 2 not valid

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(framework::DataExchange& dx) override;

    // The text colour an edit field is drawn in; an invalid colour keeps the default.
    QColor OnCtlColor(const QWidget* control) const;

private:
    void BuildLayout();
    void SetUpColorStates();
    // The checks of OK in their order; each returns false when it refused.
    bool CheckNumber();
    bool CheckName();
    bool CheckNameJa();
    bool CheckMailAddress();
    bool CheckComment();
    void StoreChanges();

    const ui::UiContext& m_context;
    const AddressListQueries* m_list;
    CAddrEdit* m_nameJaEdit;
    CAddrEdit* m_mailEdit;
    CAddrEdit* m_nameEdit;
    // Mirrors of the fields for the data exchange.
    std::string m_nameText;
    std::string m_mailText;
    std::string m_commentText;
    std::string m_nameJaText;
};
