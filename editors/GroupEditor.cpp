#include "editors/GroupEditor.h"

#include <algorithm>
#include <vector>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/AddressListQueries.h"
#include "editors/CPasswordDlg.h"
#include "editors/EditorSupport.h"
#include "editors/MemberList.h"
#include "editors/MemberPicker.h"
#include "framework/CodePageLineEdit.h"
#include "framework/DataExchange.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/RowTexts.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"

namespace editors {
namespace {

constexpr int kListHeight = 200;

AddressEditor::Template SharedTemplate(const GroupEditor::GroupTemplate& layout) {
    const ui::RowKind& kind = ui::Describe(layout.side).group;
    return {.dialogId = layout.dialogId,
            .commentField = GroupEditor::kCommentField,
            .addressField = 0,
            .titleNew = kind.titleNew,
            .titleEdit = kind.titleEdit,
            .nameTakenFromCatalogue = false};
}

}  // namespace

GroupEditor::GroupEditor(const ui::UiContext& context, const AddressListQueries* list,
                         const GroupTemplate& layout, QWidget* parent)
    : AddressEditor(context, list, SharedTemplate(layout), parent),
      m_layout(layout),
      m_memberControl(new framework::ListControl(this)),
      m_memberRows(std::make_unique<MemberList>(context, layout.side, *m_memberControl)) {
    RegisterControl(layout.memberList, m_memberControl);
}

GroupEditor::~GroupEditor() = default;

std::span<const book::GroupMember> GroupEditor::Members() const {
    const auto count = static_cast<std::size_t>(std::clamp(m_memberCount, 0, book::kMaxMembers));
    return std::span<const book::GroupMember>(m_members).first(count);
}

void GroupEditor::SetMembers(std::span<const book::GroupMember> members) {
    m_members = {};
    const std::size_t count = std::min<std::size_t>(members.size(), book::kMaxMembers);
    std::copy_n(members.begin(), count, m_members.begin());
    m_memberCount = static_cast<std::int32_t>(count);
}

void GroupEditor::BuildLayout(QWidget* extra) {
    QGridLayout* grid =
        LayOutFieldRows(kNameLabel, {{kNumberLabel, kNumberField}, {kCommentLabel, kCommentField}});
    const int membersRow = grid->rowCount();
    grid->addWidget(AddLabel(m_layout.membersLabel), membersRow, 0, 1, 3);
    grid->addWidget(m_memberControl, membersRow + 1, 0, 1, 3);

    auto* buttons = new QVBoxLayout;
    QPushButton* add = AddButton(kAddButton);
    QPushButton* remove = AddButton(kDeleteButton);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    if (extra != nullptr) {
        buttons->addWidget(extra);
    }
    grid->addLayout(buttons, membersRow + 1, 3);
    grid->addWidget(AddOkCancelButtons(), membersRow + 2, 0, 1, 4);

    // The list was made before the fields; Tab follows the screen, from the name down.
    ArrangeFields({kNameField, kNameJaField, kNumberField, kCommentField, m_layout.memberList,
                   kAddButton, kDeleteButton, extra != nullptr ? ControlIdOf(extra) : 0});

    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
}

void GroupEditor::DoDataExchange(framework::DataExchange& dx) {
    dx.LimitedText(kNumberField, m_number, kNumberMaxBytes);
    dx.LimitedText(kNameField, m_nameText, kNameMaxBytes);
    dx.LimitedText(kCommentField, m_comment, kCommentMaxBytes);
    dx.LimitedText(kNameJaField, m_nameJaText, kNameMaxBytes);
}

bool GroupEditor::OnInitDialog() {
    ModalDialog::OnInitDialog();
    SetOpeningTexts({{kNameLabel, ui::message::kDisplayNameLabel},
                     {kNumberLabel, ui::message::kNumberLabel},
                     {kCommentLabel, ui::message::kCommentLabel},
                     {m_layout.membersLabel, m_layout.membersLabelMessage},
                     {kAddButton, ui::message::kAddButton},
                     {kDeleteButton, ui::message::kDeleteButton}});
    if (m_context.listFont) {
        m_memberControl->SetListFont(*m_context.listFont);
    }
    const bool japanese = m_context.IsJapaneseEdition();

    SetDlgItemText(kNumberField, std::string_view(m_number));
    m_memberRows->SetUp();
    // The list grows with the dialog; it opens wide enough for its columns.
    m_memberControl->setMinimumSize(m_memberRows->PreferredWidth(), kListHeight);
    SetDlgItemText(kNameField, std::string_view(m_name));
    SetDlgItemText(kCommentField, std::string_view(m_comment));
    if (japanese) {
        SetDlgItemText(kNameJaField, std::string_view(m_nameJa.empty() ? m_name : m_nameJa));
    }
    m_memberCount = std::clamp(m_memberCount, 0, book::kMaxMembers);
    FillMemberList();
    m_openingMemberCount = m_memberCount;
    return true;
}

void GroupEditor::FillMemberList() {
    m_memberRows->Clear();
    for (int i = 0; i < m_memberCount; ++i) {
        book::GroupMember& slot = m_members[static_cast<std::size_t>(i)];
        m_memberRows->Add(slot, ShownMemberName(slot, m_context.IsJapaneseEdition()));
        if (m_memberRows->ShowsFolder()) {
            slot.folderNo = FolderText(slot.folderNo);
        }
    }
    m_memberRows->Sort();
}

void GroupEditor::ReadMembersBack() {
    // Each row keeps the slot it was made from, first name included: a member is never keyed
    // again by the name it is shown by, which two destinations may share.
    const int rows = std::min(m_memberRows->RowCount(), book::kMaxMembers);
    std::array<book::GroupMember, book::kMaxMembers> readSlots;
    for (int row = 0; row < rows; ++row) {
        readSlots[static_cast<std::size_t>(row)] = m_memberRows->MemberAt(row);
    }
    m_members = std::move(readSlots);
    m_memberCount = rows;
}

bool GroupEditor::SameMember(const book::GroupMember& a, const book::GroupMember& b) const {
    return a.name == b.name && a.address == b.address &&
           (!m_context.IsJapaneseEdition() || a.name2 == b.name2) &&
           (!m_memberRows->ShowsFolder() || a.folderNo == b.folderNo);
}

void GroupEditor::OnAdd() {
    m_membersTouched = true;
    ReadMembersBack();
    const std::unique_ptr<MemberPicker> picker = MakePicker();
    picker->m_memberCount = m_memberCount;
    std::copy(m_members.begin(), m_members.end(), picker->m_members.begin());
    const int result = picker->DoModal();
    // Back on the members, Enter OKs the group instead of opening the picker again.
    GotoDlgCtrl(m_layout.memberList);
    if (result != framework::IDOK) {
        return;
    }

    const int returned = std::clamp(picker->m_memberCount, 0, book::kMaxMembers);
    for (int i = 0; i < returned; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (i >= m_memberCount || !SameMember(picker->m_members[slot], m_members[slot])) {
            m_modified = 1;
            break;
        }
    }
    std::copy(picker->m_members.begin(), picker->m_members.end(), m_members.begin());
    m_memberCount = returned;
    FillMemberList();
}

void GroupEditor::OnDelete() {
    const std::vector<int> selected = m_memberRows->SelectedRows();
    if (selected.empty()) {
        ui::ShowAppMessage(m_context, ui::message::kNothingSelected, ui::MessageKind::Notice,
                           framework::MB_OK, this);
        return;
    }
    if (ui::ShowAppMessage(m_context, ui::message::kDeleteSelected, ui::MessageKind::Notice,
                           framework::MB_YESNO, this) == framework::IDYES) {
        // The readSlots follow the list on OK.
        m_memberRows->DeleteRows(selected);
    } else {
        GotoDlgCtrl(m_layout.memberList);
    }
}

bool GroupEditor::CheckOwnFields() {
    if (m_memberRows->RowCount() == 0) {
        RefuseEntry(m_layout.noMembersMessage, 0);
        return false;
    }
    return true;
}

void GroupEditor::StoreChanges() {
    bool changed = false;
    bool read = false;
    // The number passed its checks; a new one is a change of the group.
    if (ui::ThreeDigits(GetDlgItemInt(kNumberField, &read)) != m_number) {
        changed = true;
    }
    changed = TakePasswordChange() || changed;
    if (m_layout.alwaysReadsMembersBack || m_membersTouched) {
        ReadMembersBack();
    }
    const int rows = std::min(m_memberRows->RowCount(), book::kMaxMembers);
    if (rows != m_openingMemberCount) {
        changed = true;
    }
    // A name changed in letter case alone is stored too: the operator typed it and expects to
    // see it.
    changed = TakeSharedChanges() || changed;

    std::array<book::GroupMember, book::kMaxMembers> readSlots;
    for (int row = 0; row < rows; ++row) {
        book::GroupMember& slot = readSlots[static_cast<std::size_t>(row)];
        slot = m_memberRows->MemberAt(row);
        changed = changed || !SameMember(slot, m_members[static_cast<std::size_t>(row)]);
    }
    m_members = std::move(readSlots);
    m_memberCount = rows;
    if (changed) {
        m_modified = 1;
    }
}

}  // namespace editors

using editors::GroupEditor;

namespace {

GroupEditor::GroupTemplate MailGroupTemplate() {
    return {.side = book::Side::Mail,
            .dialogId = CMailGroupDlg::kDialogId,
            .memberList = CMailGroupDlg::kMemberList,
            .membersLabel = CMailGroupDlg::kMembersLabel,
            .membersLabelMessage = ui::message::kMailAddressLabel,
            .noMembersMessage = ui::message::kGroupHasNoMembers,
            .alwaysReadsMembersBack = false};
}

GroupEditor::GroupTemplate PcGroupTemplate() {
    return {.side = book::Side::Pc,
            .dialogId = CPcGroupDlg::kDialogId,
            .memberList = CPcGroupDlg::kMemberList,
            .membersLabel = CPcGroupDlg::kMembersLabel,
            .membersLabelMessage = ui::message::kPcAddressLabel,
            .noMembersMessage = ui::message::kNoAddress,
            .alwaysReadsMembersBack = true};
}

}  // namespace

CMailGroupDlg::CMailGroupDlg(const ui::UiContext& context, const AddressListQueries* list,
                             QWidget* parent)
    : GroupEditor(context, list, MailGroupTemplate(), parent) {
    BuildLayout(nullptr);
    editors::LoadTemplateTexts(m_context, *this, kDialogId);
}

CMailGroupDlg::~CMailGroupDlg() = default;

std::unique_ptr<editors::MemberPicker> CMailGroupDlg::MakePicker() {
    return std::make_unique<CAddMembersDlg>(m_context, m_list, this);
}

CPcGroupDlg::CPcGroupDlg(const ui::UiContext& context, const AddressListQueries* list,
                         QWidget* parent)
    : GroupEditor(context, list, PcGroupTemplate(), parent) {
    QPushButton* password = AddButton(kPasswordButton);
    connect(password, &QPushButton::clicked, this, [this] { OnChangePassword(); });
    BuildLayout(password);
    editors::LoadTemplateTexts(m_context, *this, kDialogId);
}

CPcGroupDlg::~CPcGroupDlg() = default;

bool CPcGroupDlg::OnInitDialog() {
    GroupEditor::OnInitDialog();
    if (!m_context.UsesBuiltInTexts()) {
        SetDlgItemText(kPasswordButton,
                       m_context.GetMessageText(ui::message::kChangePasswordButton));
    }
    m_workingPassword = m_password;
    return true;
}

std::unique_ptr<editors::MemberPicker> CPcGroupDlg::MakePicker() {
    return std::make_unique<CAddFoldersDlg>(m_context, m_list, this);
}

void CPcGroupDlg::OnChangePassword() {
    CPasswordDlg dialog(m_context, this);
    // What OK would store now, including a change made earlier in this editor.
    dialog.m_hasPassword = !m_workingPassword.empty();
    if (dialog.DoModal() == framework::IDOK) {
        m_workingPassword = dialog.m_newPassword;
    }
}

bool CPcGroupDlg::TakePasswordChange() {
    if (m_workingPassword == m_password) {
        return false;
    }
    m_password = m_workingPassword;
    return true;
}
