#include "editors/MemberPicker.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/AddressListQueries.h"
#include "editors/EditorSupport.h"
#include "editors/MemberList.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/MultiByte.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"

namespace editors {
namespace {

constexpr int kListHeight = 220;

}  // namespace

MemberPicker::MemberPicker(const ui::UiContext& context, const AddressListQueries* list,
                           book::Side side, int dialogId, std::uint32_t titleMessage,
                           QWidget* parent)
    : ModalDialog(parent),
      m_context(context),
      m_list(list),
      m_titleMessage(titleMessage),
      m_candidateControl(new framework::ListControl(this)),
      m_memberControl(new framework::ListControl(this)),
      m_candidateRows(std::make_unique<MemberList>(context, side, *m_candidateControl)),
      m_memberRows(std::make_unique<MemberList>(context, side, *m_memberControl)) {
    setObjectName(QStringLiteral("dialog%1").arg(dialogId));
    RegisterControl(kCandidateList, m_candidateControl);
    RegisterControl(kMemberList, m_memberControl);
    for (framework::ListControl* control : {m_candidateControl, m_memberControl}) {
        control->setMinimumHeight(kListHeight);
        control->installEventFilter(this);
    }
    BuildLayout();
    LoadTemplateTexts(m_context, *this, dialogId);
}

MemberPicker::~MemberPicker() = default;

void MemberPicker::BuildLayout() {
    // Screen order is Tab order: the candidates, the two buttons between the lists, the members.
    auto* grid = new QGridLayout(this);
    grid->addWidget(AddLabel(kCandidatesLabel), 0, 0);
    grid->addWidget(m_candidateControl, 1, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    QPushButton* add = AddButton(kAddButton);
    QPushButton* remove = AddButton(kRemoveButton);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(AddLabel(kMembersLabel), 0, 2);
    grid->addWidget(m_memberControl, 1, 2);
    grid->addWidget(AddOkCancelButtons(), 2, 0, 1, 3);
    // The lists share what the dialog grows by; the buttons between them keep their width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    ChainTabOrder(*this, {kCandidateList, kAddButton, kRemoveButton, kMemberList});

    connect(add, &QPushButton::clicked, this, [this] { OnMoveToMembers(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnMoveToCandidates(); });
    m_candidateControl->SetOnSelectionChanged([this] { UpdateCandidateButtons(); });
    m_memberControl->SetOnSelectionChanged([this] { UpdateMemberButtons(); });
    // A double click moves its row across, as the buttons do; Enter stays the dialog's OK, since
    // the lists take no Enter of their own.
    m_candidateControl->SetOnDoubleClick([this](int row) {
        if (row >= 0) {
            OnMoveToMembers();
        }
    });
    m_memberControl->SetOnDoubleClick([this](int row) {
        if (row >= 0) {
            OnMoveToCandidates();
        }
    });
}

bool MemberPicker::OnInitDialog() {
    ModalDialog::OnInitDialog();
    if (m_context.listFont) {
        m_candidateControl->SetListFont(*m_context.listFont);
        m_memberControl->SetListFont(*m_context.listFont);
    }
    m_candidateRows->SetUp();
    FillCandidates();
    SetCatalogueTexts(m_context, *this, m_titleMessage,
                      {{kCandidatesLabel, ui::message::kAvailableAddressesLabel},
                       {kMembersLabel, ui::message::kGroupMembersLabel}});
    if (!m_context.UsesBuiltInTexts()) {
        SetDlgItemText(kAddButton,
                       m_context.GetMessageText(ui::message::kAddButton) + QStringLiteral(" >>"));
        SetDlgItemText(kRemoveButton, QStringLiteral("<< ") +
                                          m_context.GetMessageText(ui::message::kDeleteButton));
    }
    m_memberRows->SetUp();
    const bool japanese = m_context.IsJapaneseEdition();
    for (int i = 0; i < m_memberCount && i < book::kMaxMembers; ++i) {
        const book::GroupMember& slot = m_members[static_cast<std::size_t>(i)];
        m_memberRows->Add(slot, ShownMemberName(slot, japanese));
    }
    m_memberRows->Sort();
    GetDlgItem(kAddButton)->setEnabled(false);
    GetDlgItem(kRemoveButton)->setEnabled(false);
    FitToOwner();
    return true;
}

void MemberPicker::FitToOwner() {
    // As wide as both lists want, but no wider than the group editor it belongs to and the main
    // window: a dialog wider than its owner hides the owner and may leave the screen. Below that
    // the lists may narrow down to what still shows their titles.
    const auto setListWidths = [this](int candidates, int members) {
        m_candidateControl->setMinimumWidth(candidates);
        m_memberControl->setMinimumWidth(members);
    };
    setListWidths(m_candidateRows->PreferredWidth(), m_memberRows->PreferredWidth());
    const QSize wanted = sizeHint();
    setListWidths(m_candidateRows->CompactWidth(), m_memberRows->CompactWidth());
    int width = wanted.width();
    for (const QWidget* owner : {parentWidget(), m_context.owner}) {
        if (owner != nullptr && owner->window()->isVisible()) {
            width = std::min(width, owner->window()->width());
        }
    }
    resize(std::max(width, minimumSizeHint().width()), wanted.height());
}

void MemberPicker::FillCandidates() {
    const int count = m_list != nullptr ? m_list->CountAddressRows() : 0;
    if (count < 1) {
        return;
    }
    std::vector<book::GroupMember> candidates(static_cast<std::size_t>(count));
    m_list->GetMemberCandidates(candidates);
    const auto isMember = [this](const std::string& name) {
        for (int i = 0; i < m_memberCount && i < book::kMaxMembers; ++i) {
            if (platform::MbsIEqual(m_members[static_cast<std::size_t>(i)].name, name)) {
                return true;
            }
        }
        return false;
    };
    const bool japanese = m_context.IsJapaneseEdition();
    for (const book::GroupMember& candidate : candidates) {
        // A row without a name would come back as an unused slot. A destination whose second
        // name is empty is offered under its first name.
        if (!candidate.name.empty() && !isMember(candidate.name)) {
            m_candidateRows->Add(candidate, ShownMemberName(candidate, japanese));
        }
    }
    m_candidateRows->Sort();
}

void MemberPicker::OnMoveToMembers() {
    const std::vector<int> selected = m_candidateRows->SelectedRows();
    if (static_cast<int>(selected.size()) + m_memberRows->RowCount() > book::kMaxMembers) {
        ui::ShowAppMessage(m_context, ui::message::kGroupFull, ui::MessageKind::Notice,
                           framework::MB_OK, this);
        return;
    }
    for (const int row : selected) {
        const book::GroupMember member = m_candidateRows->MemberAt(row);
        // A name that differs from a member's only in letter case is that member to the group.
        if (m_memberRows->FindMember(member.name) < 0) {
            m_memberRows->Add(member, m_candidateRows->ShownAt(row));
        }
    }
    m_candidateRows->DeleteRows(selected);
    m_memberRows->Sort();
    m_candidateControl->SetFocus();
    UpdateCandidateButtons();
}

void MemberPicker::OnMoveToCandidates() {
    const std::vector<int> selected = m_memberRows->SelectedRows();
    for (const int row : selected) {
        const book::GroupMember member = m_memberRows->MemberAt(row);
        if (m_candidateRows->FindMember(member.name) < 0) {
            m_candidateRows->Add(member, m_memberRows->ShownAt(row));
        }
    }
    m_memberRows->DeleteRows(selected);
    m_candidateRows->Sort();
    m_memberControl->SetFocus();
    UpdateMemberButtonsForFocus();
}

void MemberPicker::UpdateCandidateButtons() {
    GetDlgItem(kAddButton)->setEnabled(m_candidateRows->SelectedCount() > 0);
    GetDlgItem(kRemoveButton)->setEnabled(false);
}

void MemberPicker::UpdateMemberButtonsForFocus() {
    GetDlgItem(kRemoveButton)->setEnabled(m_memberRows->SelectedCount() > 0);
    GetDlgItem(kAddButton)->setEnabled(false);
}

void MemberPicker::UpdateMemberButtons() {
    GetDlgItem(kRemoveButton)->setEnabled(m_memberRows->SelectedCount() > 0);
}

bool MemberPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_candidateControl) {
            UpdateCandidateButtons();
        } else if (watched == m_memberControl) {
            UpdateMemberButtonsForFocus();
        }
    }
    return ModalDialog::eventFilter(watched, event);
}

void MemberPicker::OnOK() {
    const int rows = m_memberRows->RowCount();
    if (rows == 0) {
        RefuseEntry(m_context, *this, ui::message::kNothingSelected, 0);
        return;
    }
    m_members = {};
    for (int row = 0; row < rows && row < book::kMaxMembers; ++row) {
        m_members[static_cast<std::size_t>(row)] = m_memberRows->MemberAt(row);
    }
    m_memberCount = std::min(rows, book::kMaxMembers);
    ModalDialog::OnOK();
}

}  // namespace editors

CAddMembersDlg::CAddMembersDlg(const ui::UiContext& context, const AddressListQueries* list,
                               QWidget* parent)
    : MemberPicker(context, list, book::Side::Mail, kDialogId, ui::message::kAddMailAddressesTitle,
                   parent) {}

CAddFoldersDlg::CAddFoldersDlg(const ui::UiContext& context, const AddressListQueries* list,
                               QWidget* parent)
    : MemberPicker(context, list, book::Side::Pc, kDialogId, ui::message::kAddPcAddressesTitle,
                   parent) {}
