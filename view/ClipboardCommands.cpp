// Copy and Paste of one row. The copy lives in the view only, so it is gone with the program and
// never reaches another one.
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "book/AddressEntry.h"
#include "book/CAddrConfigDoc.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/CRuntime.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/RowTexts.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"
#include "view/EditFlows.h"

namespace {

std::string ColumnOrEmpty(const framework::ListControl& list, int row, int column) {
    return column >= 0 ? list.GetItemText(row, column) : std::string();
}

}  // namespace

void CAddrConfigView::OnEditCopy() {
    const int row = m_list->GetNextItem(-1, framework::LVNI_SELECTED);
    if (row < 0) {
        return;  // nothing to copy: the last copy stays
    }
    const ui::SideDescription& side =
        ui::Describe(m_displayMode == ModeMail ? ui::Side::Mail : ui::Side::Pc);
    const bool group = ui::IsGroupImage(m_list->GetIconIndex(row));
    const ui::RowKind& kind = group ? side.group : side.address;

    std::uint32_t key = 0;
    if (!m_context.IsJapaneseEdition()) {
        m_clipName = m_list->GetItemText(row, 0);
    } else if (GetRowKey(row, key) != 0) {
        m_clipName = m_namePairs.FindNamePair(key, 1);
        m_clipName2 = m_namePairs.FindNamePair(key, 0);
    }
    m_clipKind = kind.record;
    m_clipNumber = ColumnOrEmpty(*m_list, row, side.ColumnOf(ui::Field::Number));
    m_clipAddress =
        group ? std::string() : ColumnOrEmpty(*m_list, row, side.ColumnOf(ui::Field::Address));
    m_clipFolder =
        group ? std::string() : ColumnOrEmpty(*m_list, row, side.ColumnOf(ui::Field::Folder));
    m_clipComment = ColumnOrEmpty(*m_list, row, side.ColumnOf(ui::Field::Comment));
}

void CAddrConfigView::OnEditPaste() {
    const ui::SideDescription* side = ui::DescribeMode(m_displayMode);
    if (side == nullptr || m_clipKind == 0) {
        return;
    }
    const bool group = m_clipKind == side->group.record;
    if (!group && m_clipKind != side->address.record) {
        return;  // copied on the other side
    }
    const int number = FindFreeNumber();
    if (number == 0) {
        ui::ShowAppMessage(m_context, ui::message::kBookFull, ui::MessageKind::Notice,
                           framework::MB_OK, this);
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
    std::array<book::GroupMember, book::kMaxMembers> members;
    int memberCount = 0;
    if (group) {
        memberCount = std::max(
            m_document.GetGroupMembers(platform::Atol(m_clipNumber), book::kMaxMembers, members),
            0);
    }
    const int row = AddEntry(
        *this, *side, group ? side->group : side->address, offered,
        std::span<const book::GroupMember>(members).first(static_cast<std::size_t>(memberCount)));
    if (row < 0) {
        return;
    }
    SelectRow(row);
    Resort();
    SetDirty(true);
}
