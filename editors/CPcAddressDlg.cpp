#include "editors/CPcAddressDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "editors/AddressListQueries.h"
#include "editors/EditorSupport.h"
#include "framework/CodePageLineEdit.h"
#include "framework/DataExchange.h"
#include "platform/CRuntime.h"
#include "platform/MultiByte.h"
#include "ui/MessageIds.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"
#include "validate/CInputCheck.h"

using namespace editors;

namespace {

constexpr std::int32_t kLowestFolder = 1;
constexpr std::int32_t kHighestFolder = 100;

AddressEditor::Template PcTemplate() {
    const ui::RowKind& kind = ui::Describe(book::Side::Pc).address;
    return {.dialogId = CPcAddressDlg::kDialogId,
            .commentField = CPcAddressDlg::kCommentField,
            .addressField = CPcAddressDlg::kPcAddressField,
            .titleNew = kind.titleNew,
            .titleEdit = kind.titleEdit,
            .nameTakenFromCatalogue = false};
}

// CheckIpAddress: a dotted address with a part outside 0 to 255.
constexpr int kPartOutOfRange = 2;

}  // namespace

CPcAddressDlg::CPcAddressDlg(const ui::UiContext& context, const AddressListQueries* list,
                             QWidget* parent)
    : AddressEditor(context, list, PcTemplate(), parent) {
    BuildLayout();
    ArrangeFields(
        {kNameField, kNameJaField, kNumberField, kPcAddressField, kFolderField, kCommentField});
    LoadTemplateTexts(m_context, *this, kDialogId);
}

CPcAddressDlg::~CPcAddressDlg() = default;

AddressFields CPcAddressDlg::Fields() const {
    AddressFields fields = AddressEditor::Fields();
    fields.address = m_pcAddress;
    fields.folder = m_folderNumber;
    return fields;
}

void CPcAddressDlg::SetFields(const AddressFields& fields) {
    AddressEditor::SetFields(fields);
    m_pcAddress = fields.address;
    m_folderNumber = fields.folder;
}

void CPcAddressDlg::BuildLayout() {
    QGridLayout* grid = LayOutFieldRows(kNameLabel, {{kNumberLabel, kNumberField},
                                                     {kPcAddressLabel, kPcAddressField},
                                                     {kFolderLabel, kFolderField},
                                                     {kCommentLabel, kCommentField}});
    grid->addWidget(AddOkCancelButtons(), grid->rowCount(), 0, 1, 3);
}

void CPcAddressDlg::DoDataExchange(framework::DataExchange& dx) {
    dx.LimitedText(kNumberField, m_number, kNumberMaxBytes);
    dx.LimitedText(kCommentField, m_comment, kCommentMaxBytes);
    dx.LimitedText(kNameField, m_name, kNameMaxBytes);
    dx.LimitedText(kFolderField, m_folderNumber, kFolderMaxBytes);
    dx.LimitedText(kPcAddressField, m_pcAddress, kPcAddressMaxBytes);
    dx.LimitedText(kNameJaField, m_nameJa, kNameMaxBytes);
}

bool CPcAddressDlg::OnInitDialog() {
    ModalDialog::OnInitDialog();
    SetOpeningTexts({{kNameLabel, ui::message::kDisplayNameLabel},
                     {kNumberLabel, ui::message::kNumberLabel},
                     {kPcAddressLabel, ui::message::kPcAddressLabel},
                     {kFolderLabel, ui::message::kFolderNumberLabel},
                     {kCommentLabel, ui::message::kCommentLabel}});

    SetDlgItemText(kNumberField, std::string_view(m_number));
    SetDlgItemText(kNameField, std::string_view(m_name));
    SetDlgItemText(kPcAddressField, std::string_view(m_pcAddress));
    SetDlgItemText(kFolderField, std::string_view(m_folderNumber));
    SetDlgItemText(kCommentField, std::string_view(m_comment));
    if (m_context.IsJapaneseEdition()) {
        SetDlgItemText(kNameJaField, std::string_view(m_nameJa));
    }
    return true;
}

bool CPcAddressDlg::CheckOwnFields() {
    return CheckPcAddress() && CheckFolderNumber();
}

bool CPcAddressDlg::CheckPcAddress() {
    const std::string address = GetDlgItemText(kPcAddressField);
    if (address.empty()) {
        RefuseEntry(ui::message::kNoAddress, 0);
        return false;
    }
    const CInputCheck check(m_context.languageId);
    if (check.CheckIpAddress(address) == kPartOutOfRange) {
        RefuseEntry(ui::message::kAddressPartOutOfRange, kPcAddressField);
        return false;
    }
    // The dotted-address reading stops at the first character that is no digit, so "1.2.3.4!"
    // reads as a valid address: the host set is checked for dotted addresses too, or such a text
    // would reach the scanner.
    if (check.IsValidHostChars(address) == 0) {
        RefuseEntry(ui::message::kInvalidPcAddress, kPcAddressField);
        return false;
    }
    return true;
}

bool CPcAddressDlg::CheckFolderNumber() {
    const std::string folder = GetDlgItemText(kFolderField);
    if (folder.empty()) {
        RefuseEntry(ui::message::kNoFolderNumber, 0);
        return false;
    }
    const std::int32_t number = platform::Atol(folder);
    if (number < kLowestFolder || number > kHighestFolder) {
        RefuseEntry(ui::message::kFolderNumberOutOfRange, 0);
        return false;
    }
    return true;
}

void CPcAddressDlg::StoreChanges() {
    bool changed = TakeSharedChanges();
    changed = TakeChangedText(*this, kNumberField, m_number) || changed;
    changed = TakeChangedText(*this, kPcAddressField, m_pcAddress) || changed;
    changed = TakeChangedText(*this, kFolderField, m_folderNumber) || changed;
    m_modified = changed ? 1 : 0;
}
