#pragma once

#include <span>
#include <string>
#include <string_view>

#include "book/AddressEntry.h"

namespace ui {
enum class Field;
}

// What the editors may ask the main list while they are open. The view answers; the editors never
// change the list themselves, so none of these changes it either. Texts are bytes of the process
// code page. A dialog given no list (a null pointer) finds nothing taken.
class AddressListQueries {
public:
    virtual ~AddressListQueries() = default;

    // Whether some row holds exactly `text` (byte for byte, letter case counting) in the column
    // the side shown gives the field: the display names, the registration numbers as three-digit
    // text, ... A field that side has no column of holds nothing: false.
    virtual bool IsTextInListColumn(std::string_view text, ui::Field field) const = 0;

    // Whether some row's display name equals `text` with letter case ignored (the list's own
    // search, by the one rule of platform/NameFolding.h).
    virtual bool IsNameInList(std::string_view text) const = 0;

    // Japanese edition: whether some name pair holds `text` as its first name (selector 1) or as
    // its second name (selector 0), letter case ignored by the same rule.
    virtual bool IsNameInNamePairs(std::string_view text, int selector) const = 0;

    // Japanese edition: the first name of the first pair whose second name is exactly `name2`, or
    // the empty text.
    virtual std::string FindNameByName2(std::string_view name2) const = 0;

    // The destinations (not the groups) the list holds, for the group editors' candidates.
    virtual int CountAddressRows() const = 0;

    // Fills `members` in row order from the destinations: `name` (the first name, the member's
    // key), `address`, `folderNo` on the PC side, and in the Japanese edition `name2`, the second
    // name; outside it `name2` is left as it is. The caller passes CountAddressRows() of them.
    // False when the list has no rows. A field the side shown has no column of (the mail side's
    // folder) comes back empty.
    virtual bool GetMemberCandidates(std::span<book::GroupMember> members) const = 0;
};
