#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "book/AddressEntry.h"
#include "editors/AddressEditor.h"

class CAddrConfigView;

namespace ui {
struct RowKind;
struct SideDescription;
struct SideRecord;
}  // namespace ui

// The flows the view's commands share.

// A notice box of the message-box convention over the view.
void ShowNotice(CAddrConfigView& view, std::uint32_t message);

// A record's fields as the editors take them; a group has no address and no folder, and only the
// Japanese edition has second names.
editors::AddressFields FieldsOf(const CAddrConfigView& view, const ui::SideRecord& record,
                                bool group);

// The members the document holds under a group's number, in slot order.
std::vector<book::GroupMember> GroupMembersOf(const CAddrConfigView& view, std::int32_t number);

// Runs the editor of the kind as new with the fields (and a group's members) offered, and adds
// the record it confirms, with a group's members, selected in the sorted list, the book changed;
// false when the operator cancelled or the book had no room for the group.
bool AddEntry(CAddrConfigView& view, const ui::SideDescription& side, const ui::RowKind& kind,
              const editors::AddressFields& offered, std::span<const book::GroupMember> members);
