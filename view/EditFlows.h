#pragma once

#include <span>

#include "book/AddressEntry.h"
#include "editors/AddressEditor.h"

class CAddrConfigView;

namespace ui {
struct RowKind;
struct SideDescription;
}  // namespace ui

// The flows the view's commands share.

// Runs the editor of the kind as new with the fields (and a group's members) offered, and adds
// the row it confirms at the top of the list, with a group's record; the new row's index, or -1
// when the operator cancelled or the book had no room for the group.
int AddEntry(CAddrConfigView& view, const ui::SideDescription& side, const ui::RowKind& kind,
             const editors::AddressFields& offered, std::span<const book::GroupMember> members);
