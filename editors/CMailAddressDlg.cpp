#include "editors/CMailAddressDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "editors/AddressListQueries.h"
#include "editors/CAddrEdit.h"
#include "editors/EditorSupport.h"
#include "framework/ControlColors.h"
#include "framework/DataExchange.h"
#include "platform/MultiByte.h"
#include "ui/MessageIds.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"
#include "validate/CInputCheck.h"

using namespace editors;

namespace {

AddressEditor::Template MailTemplate() {
    const ui::RowKind& kind = ui::Describe(book::Side::Mail).address;
    return {.dialogId = CMailAddressDlg::kDialogId,
            .commentField = CMailAddressDlg::kCommentField,
            .addressField = CMailAddressDlg::kMailField,
            .titleNew = kind.titleNew,
            .titleEdit = kind.titleEdit,
            // This report never had a built-in text in the mail editor.
            .nameTakenFromCatalogue = true};
}

// COLORREFs of the marks.
constexpr std::uint32_t kTooLongColor = 0x00FF0000;  // blue
constexpr std::uint32_t kInvalidColor = 0x000000FF;  // red
constexpr std::uint32_t kNormalColor = 0;

}  // namespace

CMailAddressDlg::CMailAddressDlg(const ui::UiContext& context, const AddressListQueries* list,
                                 QWidget* parent)
    : AddressEditor(context, list, MailTemplate(), parent),
      m_nameJaEdit(new CAddrEdit(this)),
      m_mailEdit(new CAddrEdit(this)),
      m_nameEdit(new CAddrEdit(this)) {
    RegisterControl(kNameJaField, m_nameJaEdit);
    RegisterControl(kMailField, m_mailEdit);
    RegisterControl(kNameField, m_nameEdit);
    BuildLayout();
    ArrangeFields({kNameField, kNameJaField, kNumberField, kMailField, kCommentField});
    LoadTemplateTexts(m_context, *this, kDialogId);
}

CMailAddressDlg::~CMailAddressDlg() = default;

AddressFields CMailAddressDlg::Fields() const {
    AddressFields fields = AddressEditor::Fields();
    fields.address = m_mailAddress;
    return fields;
}

void CMailAddressDlg::SetFields(const AddressFields& fields) {
    AddressEditor::SetFields(fields);
    m_mailAddress = fields.address;
}

void CMailAddressDlg::BuildLayout() {
    QGridLayout* grid = LayOutFieldRows(
        kNameLabel,
        {{kNumberLabel, kNumberField}, {kMailLabel, kMailField}, {kCommentLabel, kCommentField}});
    grid->addWidget(AddOkCancelButtons(), grid->rowCount(), 0, 1, 3);
}

void CMailAddressDlg::DoDataExchange(framework::DataExchange& dx) {
    dx.LimitedText(kNameField, m_nameText, kNameMaxBytes);
    dx.LimitedText(kMailField, m_mailText, kMailMaxBytes);
    dx.LimitedText(kNumberField, m_number, kNumberMaxBytes);
    dx.LimitedText(kCommentField, m_commentText, kCommentMaxBytes);
    dx.LimitedText(kNameJaField, m_nameJaText, kNameMaxBytes);
}

bool CMailAddressDlg::OnInitDialog() {
    // The exchange sets the typing limits; the texts below go in afterwards so that a longer value
    // handed in is shown whole.
    ModalDialog::OnInitDialog();
    SetOpeningTexts({{kNameLabel, ui::message::kDisplayNameLabel},
                     {kNumberLabel, ui::message::kNumberLabel},
                     {kMailLabel, ui::message::kMailAddressLabel},
                     {kCommentLabel, ui::message::kCommentLabel}});

    SetDlgItemText(kNumberField, std::string_view(m_number));
    if (m_mode == EditorMode::Edit && m_number.empty()) {
        // An unnumbered destination that is being edited keeps its number empty.
        GetEdit(kNumberField)->setReadOnly(true);
    }

    SetUpColorStates();

    SetDlgItemText(kNameField, std::string_view(m_name));
    if (m_context.IsJapaneseEdition()) {
        SetDlgItemText(kNameJaField, std::string_view(m_nameJa.empty() ? m_name : m_nameJa));
    }
    SetDlgItemText(kMailField, std::string_view(m_mailAddress));
    SetDlgItemText(kCommentField, std::string_view(m_comment));
    return true;
}

void CMailAddressDlg::SetUpColorStates() {
    const CInputCheck check(m_context.languageId);
    if (check.IsValidDisplayName(m_name) == 0) {
        m_nameState = 2;
    } else {
        m_nameState = m_name.size() <= kNameMaxBytes ? 0 : 1;
    }
    m_mailState =
        check.IsValidMailChars(m_mailAddress) != 0 && m_mailAddress.size() <= kMailMaxBytes ? 0 : 2;

    for (int id : {kNameField, kNameJaField, kNumberField, kMailField, kCommentField}) {
        SetControlColors(id, OnCtlColor(GetDlgItem(id)));
    }
}

QColor CMailAddressDlg::OnCtlColor(const QWidget* control) const {
    std::int32_t state = 0;
    if (control == m_nameEdit) {
        state = m_nameState;
    } else if (control == m_mailEdit) {
        state = m_mailState;
    } else {
        return QColor();
    }
    switch (state) {
        case 1:
            return framework::ColorFromColorRef(kTooLongColor);
        case 2:
            return framework::ColorFromColorRef(kInvalidColor);
        default:
            return framework::ColorFromColorRef(kNormalColor);
    }
}

bool CMailAddressDlg::CheckOwnFields() {
    const std::string address = GetDlgItemText(kMailField);
    if (address.empty()) {
        RefuseEntry(ui::message::kNoAddress, kMailField);
        return false;
    }
    if (CInputCheck(m_context.languageId).IsValidMailChars(address) == 0) {
        RefuseEntry(ui::message::kInvalidCharacters, kMailField);
        return false;
    }
    return true;
}

void CMailAddressDlg::StoreChanges() {
    bool changed = TakeSharedChanges();
    changed = TakeChangedText(*this, kMailField, m_mailAddress) || changed;
    m_modified = changed ? 1 : 0;
}
