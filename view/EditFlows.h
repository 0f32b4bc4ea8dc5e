#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "book/AddressEntry.h"
#include "editors/AddressEditor.h"

class CAddrConfigDoc;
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

// A record of the side as the list keeps one read from its working copy: a destination or a
// group of the side, no password (the group table keeps it), a second name only in the Japanese
// edition.
ui::SideRecord RecordOf(book::AddressEntry entry, const ui::SideDescription& side, bool japanese);
// The entry a record of the side stores: what a row of its kind shows, a group's password from
// the group table.
book::AddressEntry StoredEntry(const ui::SideDescription& side, const ui::SideRecord& record,
                               const CAddrConfigDoc& document);

// The members the document holds under a group's number, in slot order.
std::vector<book::GroupMember> GroupMembersOf(const CAddrConfigView& view, std::int32_t number);

// Runs the editor of the kind as new with the fields (and a group's members) offered, and adds
// the record it confirms, with a group's members, selected in the sorted list, the book changed;
// false when the operator cancelled or the book had no room for the group.
bool AddEntry(CAddrConfigView& view, const ui::SideDescription& side, const ui::RowKind& kind,
              const editors::AddressFields& offered, std::span<const book::GroupMember> members);
