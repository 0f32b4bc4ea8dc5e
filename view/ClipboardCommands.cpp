// Copy and Paste of one row. The copy lives in the view only, so it is gone with the program and
// never reaches another one.
#include <string>
#include <vector>

#include "book/AddressEntry.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/CRuntime.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/RowTexts.h"
#include "ui/SideDescription.h"
#include "ui/SideModel.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"
#include "view/EditFlows.h"

void CAddrConfigView::OnEditCopy() {
    const ui::SideRecord* record = RecordShown(m_list->GetNextItem(-1, framework::LVNI_SELECTED));
    if (record == nullptr) {
        return;  // nothing to copy: the last copy stays
    }
    const ui::SideDescription& side = SideShown();
    const bool group = IsGroupRecord(*record);
    const ui::RowKind& kind = group ? side.group : side.address;

    const editors::AddressFields fields = FieldsOf(*this, *record, group);
    m_clipName = fields.name;
    if (m_context.IsJapaneseEdition()) {
        m_clipName2 = fields.nameJa;
    }
    m_clipKind = kind.record;
    m_clipNumber = fields.number;
    m_clipAddress = fields.address;
    m_clipFolder = fields.folder;
    m_clipComment = fields.comment;
}

void CAddrConfigView::OnEditPaste() {
    const ui::SideDescription* side = ui::DescribeShown(m_displayMode);
    if (side == nullptr || m_clipKind == 0) {
        return;
    }
    const bool group = m_clipKind == side->group.record;
    if (!group && m_clipKind != side->address.record) {
        return;  // copied on the other side
    }
    const int number = FindFreeNumber();
    if (number == 0) {
        ShowNotice(*this, ui::message::kBookFull);
        return;
    }
    editors::AddressFields offered;
    if (m_context.IsJapaneseEdition()) {
        offered.nameJa = MakeUniquePairName(m_clipName2, 0);
        offered.name = MakeUniquePairName(m_clipName, 1);
    } else {
        offered.name = MakeUniqueName(m_clipName);
    }
    offered.number = ui::ThreeDigits(number);
    offered.address = m_clipAddress;
    offered.folder = m_clipFolder;
    offered.comment = m_clipComment;
    // A group pastes with the members its number holds now, never with a password.
    const std::vector<book::GroupMember> members =
        group ? GroupMembersOf(*this, platform::Atol(m_clipNumber))
              : std::vector<book::GroupMember>();
    AddEntry(*this, *side, group ? side->group : side->address, offered, members);
}
