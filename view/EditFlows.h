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
enum class Field;
}  // namespace ui

// The flows the view's commands share.

// A notice box of the message-box convention over the view.
void ShowNotice(CAddrConfigView& view, std::uint32_t message);

// The two names of a row as the editors take them: the name column outside the Japanese edition,
// else the row's name pair (the name column there shows both names).
struct RowNames {
    std::uint32_t key = 0;
    std::string name;
    std::string nameJa;
};
RowNames ReadRowNames(const CAddrConfigView& view, int row, const ui::SideDescription& side);

// The list's text of a field on a row of the side; empty for a field the side shows no column of.
std::string RowText(const CAddrConfigView& view, int row, const ui::SideDescription& side,
                    ui::Field field);

// A row's fields as the editors take them; a group row has no address and no folder.
editors::AddressFields ReadRowFields(const CAddrConfigView& view, int row,
                                     const ui::SideDescription& side, bool group);

// The members the document holds under a group's number, in slot order.
std::vector<book::GroupMember> GroupMembersOf(const CAddrConfigView& view, std::int32_t number);

// Runs the editor of the kind as new with the fields (and a group's members) offered, and adds
// the row it confirms, with a group's record, selected in the sorted list, the book changed; false
// when the operator cancelled or the book had no room for the group.
bool AddEntry(CAddrConfigView& view, const ui::SideDescription& side, const ui::RowKind& kind,
              const editors::AddressFields& offered, std::span<const book::GroupMember> members);
